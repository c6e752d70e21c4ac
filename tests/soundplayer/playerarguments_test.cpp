#include "soundplayer/playerarguments.h"

#include "common/launchtoken.h"

#include <gtest/gtest.h>

using tollak::PlayerRequest;

TEST(PlayerArguments, SplitsAtTheSeparatorAndChecksTheToken) {
    const std::string token = kLaunchToken;
    struct Case {
        std::vector<std::string> arguments;
        std::string soundFile;
        bool homePage;
    };
    const Case cases[] = {
        {{"/s/ding.wav::" + token}, "/s/ding.wav", false},
        {{"/my", "sounds/a", "b.wav::" + token}, "/my sounds/a b.wav", false},
        {{}, "", true},
        {{"/s/ding.wav"}, "/s/ding.wav", true},
        {{"/s/ding.wav::QZMVORKELATBYNFU"}, "/s/ding.wav", true},
        {{"/s/ding.wav::", token}, "/s/ding.wav", true},
        {{"/s/ding.wav::"}, "/s/ding.wav", true},
        {{"/s/ding.wav::" + token + "::more::parts"}, "/s/ding.wav", false},
        {{"::" + token}, "", false},
        {{"::nottoken"}, "", true},
        {{"  /s/ding.wav", "::" + token + "  "}, "/s/ding.wav ", false},
        {{"/s/end blank.wav ::" + token}, "/s/end blank.wav ", false},
    };
    for (const Case& c : cases) {
        const PlayerRequest request = tollak::parseArgumentText(tollak::argumentText(c.arguments));
        EXPECT_EQ(request.soundFile, c.soundFile) << tollak::argumentText(c.arguments);
        EXPECT_EQ(request.openHomePage, c.homePage) << tollak::argumentText(c.arguments);
    }
}

TEST(PlayerArguments, TheTokenIsSixteenLowercaseLetters) {
    const std::string token = kLaunchToken;
    EXPECT_EQ(token.size(), 16u);
    for (char c : token) {
        EXPECT_TRUE(c >= 'a' && c <= 'z');
    }
}
