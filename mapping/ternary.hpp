// Ternary stack programs: texts of the digits "0", "1" and "2" read as
// instructions for a machine whose stack holds texts. "0" pushes "{}", "1"
// joins the two top texts, "2" wraps the top text in braces; every other
// character is ignored. Every natural number names the program of its base-3
// digits, least significant first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mapping {

// The base-3 digits of n, least significant first: "0" for 0, the empty
// text for a negative n.
std::string ToTernary(std::int32_t n);

// 0 when the program is not valid, otherwise its deepest stack level + 1. A
// program is valid when its level ("0" up, "1" down) never goes below zero
// and ends at zero. A program too deep for a 32-bit depth counts as not
// valid.
std::int32_t StackDepth(std::string_view program);

// Runs "0" + program + "2" on a machine of StackDepth(program) + 1 text slots
// and gives the text that the run leaves on top. Refuses with the empty text
// when StackDepth rejects the program or when depth is smaller than what
// StackDepth gives for it (so also when depth <= 0); a larger depth makes no
// more slots, since the run would never reach them, and gives the same text
// as the exact one.
std::string RunProgram(std::string_view program, std::int32_t depth);

// For a valid program, writes two lines: the built text with its number
// (ShowSet), then that number with its own set notation (ShowNumber). Writes
// nothing for a program that is not valid.
void ShowProgram(std::string_view program);

// Writes the header "  valid stack", then one line for each n from 0 to 100
// whose digit text is valid: "0" + digits + "2" right-aligned in 7
// characters, " : " and the depth.
void ShowValidPrograms();

// ShowProgram of the digit text of each n from 0 to 100.
void ShowAllPrograms();

}  // namespace mapping
