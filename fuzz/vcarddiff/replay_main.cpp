// The differential check without libFuzzer: runs every file of the folders given
// once, then as many inputs made from them at random (bytes changed, inserted,
// removed, repeated and spliced in from other files), each through the same
// check as fuzz_vcarddiff. Built without coverage instrumentation, it runs many
// more inputs a second.
//
//   vcarddiff_replay [-random=N] [-seed=S] folder-or-file...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target, which has to be linked in with this main.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Binary mode keeps CR LF pairs as they are on Windows, where text mode would turn them into bare
// line feeds. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Makes each input from a randomly chosen file by one to eight changes. The same files in the same
// order with the same seed give the same sequence under one standard library.
class Mutator final {
public:
    Mutator(const std::vector<std::string>& inputs, std::uint64_t seed) : m_inputs(inputs), m_random(seed) {}

    std::string Next()
    {
        // Without files the start is a single zero byte, since the target returns at once on an
        // empty input.
        std::string input = m_inputs.empty() ? std::string(1, '\0') : m_inputs[Below(m_inputs.size())];
        const std::size_t changes = 1 + Below(8);
        for (std::size_t i = 0; i < changes; ++i)
            Change(input);
        if (input.size() > kMaxSize)
            input.resize(kMaxSize);
        return input;
    }

private:
    static constexpr std::size_t kMaxSize = 8192;

    // Uniform over 0 to n - 1. The test for 0 keeps n - 1 from wrapping round to the largest
    // size_t.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    void Change(std::string& input)
    {
        // The + 1 lets a piece go in at the very end. The position may not be larger than the
        // size, where insert and erase throw.
        const std::size_t at = Below(input.size() + 1);
        switch (Below(6)) {
        case 0:
            if (!input.empty())
                input[Below(input.size())] = static_cast<char>(Below(256));
            break;
        case 1: {
            static constexpr const char* kBytes[] = {"\r\n", "\n", "\r", " ", "\t", "=", ":", ";", "\"", ",",
                                                     "\\", ".", "=\r\n", "\r\n ", "\xC3", "\xA9", "\x80"};
            input.insert(at, kBytes[Below(sizeof kBytes / sizeof kBytes[0])]);
            break;
        }
        case 2:
            input.erase(at, Below(16));
            break;
        case 3:
            // substr returns a copy, so the insertion does not read from the string it is
            // changing.
            if (at < input.size())
                input.insert(at, input.substr(at, Below(64)));
            break;
        case 4:
            if (!m_inputs.empty()) {
                const std::string& other = m_inputs[Below(m_inputs.size())];
                const std::size_t from = Below(other.size() + 1);
                input.insert(at, other.substr(from, Below(256)));
            }
            break;
        default:
            // Flips the first byte: another window, or the rest taken as a recipe.
            if (!input.empty())
                input[0] = static_cast<char>(Below(256));
            break;
        }
    }

    // Held by reference, so the vector must outlive the Mutator.
    const std::vector<std::string>& m_inputs;
    std::mt19937_64 m_random;
};

} // namespace

int main(int argc, char** argv)
{
    std::size_t randomCount = 0;
    std::uint64_t seed = 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-random=", 0) == 0) {
            // 8 is the length of "-random=". Without digits after it strtoull gives 0, which means
            // no random inputs.
            randomCount = std::strtoull(arg.c_str() + 8, nullptr, 10);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
        } else if (std::filesystem::is_directory(arg)) {
            // Takes the regular files directly in the folder; subfolders are not entered.
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    inputs.push_back(ReadFile(entry.path()));
        } else {
            inputs.push_back(ReadFile(arg));
        }
    }
    std::size_t runs = 0;
    for (const std::string& input : inputs) {
        Run(input);
        ++runs;
    }
    std::fprintf(stderr, "vcarddiff: %zu files compared\n", runs);
    Mutator mutator(inputs, seed);
    for (std::size_t i = 0; i < randomCount; ++i) {
        Run(mutator.Next());
        if ((i + 1) % 100000 == 0)
            std::fprintf(stderr, "vcarddiff: %zu random inputs compared\n", i + 1);
    }
    // Reached only when each run has returned, since a difference aborts the process inside Run.
    std::fprintf(stderr, "vcarddiff: %zu inputs compared in all (%zu files, %zu random), no difference\n",
                 runs + randomCount, runs, randomCount);
    return 0;
}
