#include "model/syncplan.h"

#include "model/synchash.h"

// UNFINISHED: PlanSync plans nothing yet.

std::vector<std::string> FilesToRead(const FolderHashes& agreed, const FolderHashes& listing)
{
    std::vector<std::string> names;
    for (const auto& [name, hash] : listing) {
        const auto known = agreed.find(name);
        if (known == agreed.end() || known->second != hash)
            names.push_back(name);
    }
    return names;
}

std::string ConflictNote(std::string_view stamp) { return "Conflict copy from sync, " + std::string(stamp); }

SyncPlan PlanSync(const SyncInput& input)
{
    SyncPlan plan;
    plan.identities.assign(input.identities.begin(), input.identities.end());
    plan.agreed = input.agreed;
    return plan;
}

void AgreeWritten(FolderHashes& agreed, const SyncPlan::Write& write, std::string_view bytes)
{
    agreed[write.fileName] = vcardmerge::ReadsBackAs(bytes, write.person) ? synchash::BytesHash(bytes) : std::string();
}

void AgreeWritten(SyncIdentity& identity, const SyncPlan::Write& write)
{
    identity.fileName = write.fileName;
    identity.agreedHash = synchash::FieldHash(write.person);
}

void AgreeRemoved(FolderHashes& agreed, std::string_view fileName)
{
    if (const auto it = agreed.find(fileName); it != agreed.end())
        agreed.erase(it);
}
