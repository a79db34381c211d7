// PracticeWords: the texts of the practice screens, read from the language's string file by id,
// with the English as it stands there when the file lacks the id.
#pragma once

#include <string>

namespace PracticeWords {

std::string Get(const char* id, const char* english);
// The pad's short name ("KICK", "SNARE"...), 0 to 5.
std::string PadName(int pad);

}  // namespace PracticeWords
