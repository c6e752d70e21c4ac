#pragma once

#include <string>
#include <vector>

namespace tollak {

// What the command line asks of the player.
struct PlayerRequest {
    std::string soundFile;
    bool openHomePage = false; // started without the main program's token
};

// The argument text is the arguments joined by one blank, as the main program wrote it.
std::string argumentText(const std::vector<std::string>& arguments);

// Blanks trimmed from both ends; the sound file is everything before the first "::", the
// token what follows it up to the next "::".
PlayerRequest parseArgumentText(const std::string& text);

} // namespace tollak
