// Readers of the front end's five data files (cp1252 text, one entry a line, CR LF or LF).
// Each Parse* works on the file's contents and replaces its part of the tables; each Load*
// reads the file first and fails when it cannot be opened. None reads or writes outside
// the tables' capacities: entries past a capacity are dropped with one message.
#ifndef TESSARON_FRONTEND_LOADERS_H_
#define TESSARON_FRONTEND_LOADERS_H_

#include <string>
#include <string_view>

#include "frontend/message_box.h"
#include "frontend/tables.h"

namespace tessaron::frontend {

// Rules: "left(match)right=result|comment". Lines starting with ";" are comments. A rule
// whose match is empty (or starts with a control character) could never advance the
// transcription and is skipped.
void ParseRules(std::string_view contents, Tables* tables);
bool LoadRules(const std::string& path, Tables* tables);

// Exceptions: "WORD=REPLACEMENT|comment", upper-cased, at most 15000, sorted by word.
void ParseExceptions(std::string_view contents, Tables* tables, MessageBox* messages);
bool LoadExceptions(const std::string& path, Tables* tables, MessageBox* messages);

// Abbreviations: "key = expansion"; ";" comments; the file must exist. A line without
// "=" is skipped rather than turned into a key that deletes its word.
void ParseAbbreviations(std::string_view contents, Tables* tables, MessageBox* messages);
bool LoadAbbreviations(const std::string& path, Tables* tables, MessageBox* messages);

// Prosody: sections "[DURAÇÃO]", "[CHAVES]" and "[PROSÓDIA]", each required. Faults are
// shown on `messages` (null: not shown) one at a time; false when the file cannot be used. A
// "HERTZ=" or "TABHERTZ=" line that is not made of integers (ten of them for the table) makes the
// file unusable too.
bool ParseProsody(std::string_view contents, Tables* tables, MessageBox* messages);
bool LoadProsody(const std::string& path, Tables* tables, MessageBox* messages);

// Diphones: "first second ..." lines; "!", "*" and ";" start comments. Stored as
// "first-second", sorted without regard to letter case.
void ParseDiphones(std::string_view contents, Tables* tables);
bool LoadDiphones(const std::string& path, Tables* tables);

// Whether "first-second" is in the diphone list, without regard to letter case.
bool HasDiphone(const Tables& tables, std::string_view diphone);

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_LOADERS_H_
