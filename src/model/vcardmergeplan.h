#pragma once
// How the merge rewrites one sync card for a contact: which of the card's lines
// hold the contact's fields, and for each of them whether it stays byte for
// byte, keeps its head with a new value, or is written anew in the writer's
// form; which lines go; and where the lines the card lacked are inserted.
// Standard C++ only.

#include "model/person.h"
#include "model/vcardreader.h"
#include "model/vcardsplice.h"
#include "model/vcardwriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcardmerge {

// The first card of some bytes, read as the sync folder reads it.
struct ReadCard {
    bool parsed = false;
    CPerson person;
    VCardReader::CardLayout layout;
    VCardReader::KeptProperties properties; // layout.lines[i] is properties[i]
};

class MergePlan final {
public:
    // card is bytes read (parsed); both must outlive the plan.
    MergePlan(std::string_view bytes, const ReadCard& card, const CPerson& person, std::string_view uid);

    // The pieces that turn the card's bytes into the merged card.
    std::vector<vcardsplice::Piece> Pieces() const;

    enum class Outcome {
        Holds,  // every line of the contact read back as planned
        Retry,  // lines that did not were given a plainer form or moved up: splice again
        GiveUp, // lines in the writer's form did not either
    };
    // Checks merged (the splice of Pieces) against back, the card read from it.
    Outcome Check(const vcardsplice::Result& merged, const ReadCard& back);

    // After GiveUp: every line of the contact written in the writer's form after
    // the card's VERSION, every line of the card that held a field dropped: the
    // card reads as the contact whatever the order of its other lines.
    void MoveToTop() { m_placement = Placement::AllAtTop; }
    // Whether everything is at the top: the splice is then the merge, unchecked.
    bool AllAtTop() const { return m_placement == Placement::AllAtTop; }

private:
    enum class Form {
        Kept,      // the card's line byte for byte: its value is unchanged
        Rewritten, // the card's line, its head as written and its value anew
        Written,   // the writer's line (in the card line's group)
    };
    struct Planned {
        vcardwriter::Line line;
        int cardLine = -1;           // the line of the card it stands for, -1 when the card had none
        std::vector<int> companions; // further lines of the card that share its field (notes on several NOTE lines)
        Form form = Form::Written;
        bool uid = false;
    };
    using Line = VCardReader::CardLayout::Line;

    void Match();
    int FirstLine(const Planned& planned, const std::vector<bool>& taken) const;
    Form FirstForm(const Planned& planned) const;
    bool Unchanged(const Line& line, const vcardwriter::Line& contactLine) const;
    bool Owned(int index) const;
    bool KeptPreferred(std::string_view name) const;
    std::vector<bool> Dropped() const;
    void DropLabelsOfEmptiedGroups(std::vector<bool>& dropped) const;
    std::size_t InsertionPoint() const;
    bool KeepsVersion() const;
    std::string Text(const Planned& planned) const;
    std::string WrittenText(const Planned& planned) const;
    bool ReadsAsPlanned(const Planned& planned, const Line* line, const ReadCard& back) const;

    std::string_view m_bytes;
    const ReadCard& m_card;
    CPerson m_form; // the contact in card form
    std::string m_uid;
    std::vector<Planned> m_lines; // the contact's, in the writer's order, the UID last
    std::vector<int> m_plannedOf; // of each card line: the planned line it stands for (or is a companion of), -1
    enum class Placement { InPlace, NewAtTop, AllAtTop };
    Placement m_placement = Placement::InPlace;
};

} // namespace vcardmerge
