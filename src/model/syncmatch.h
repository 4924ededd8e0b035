#pragma once
// Identities recovered for contacts whose side file is missing or out of step:
// each contact takes the identity of a folder card with the same fields, each
// card once; contacts that match none get a new identity. Standard C++ only.

#include "model/syncidentity.h"
#include "model/vcardmerge.h"

#include <span>
#include <string>
#include <vector>

struct FolderCard {
    std::string fileName;
    vcardmerge::SyncCard card;
};

// One identity per contact. A matched identity names the card's file and UID (a
// new UID when the card has none) but is not agreed: the next plan sees both
// sides equal and agrees them.
std::vector<SyncIdentity> MatchIdentities(std::span<const CPerson> contacts, std::span<const FolderCard> cards);
