#pragma once
// Cards in a vdir (one .vcf file per card) as the sync tests write and read them.

#include "model/person.h"

#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace synctest {

// The vCard writer's card for person, with uid as its UID.
std::string CardWithUid(const CPerson& person, const std::string& uid);

// The contacts of a vCard text, as the reader places them.
std::vector<CPerson> ReadPersons(std::string_view cards);

// folder/<uid>.vcf, the file that holds the card of uid.
QString CardPath(const QString& folder, const std::string& uid);

// Writes card as folder/<uid>.vcf through a temporary file and a rename, as a
// vdir's writers do; false when it could not.
bool WriteCardFile(const QString& folder, const std::string& uid, std::string_view card);

// The bytes of folder/<uid>.vcf; empty when there is no such file.
std::string ReadCardFile(const QString& folder, const std::string& uid);

// The .vcf files of folder: file name -> bytes.
std::map<QString, std::string> ReadFolder(const QString& folder);

} // namespace synctest
