#pragma once
// LanguageChoice: which language the player record holds after launch. A
// stored code wins; a first start (the stored code still -1) takes the
// desktop locale's code through the language table and stores it, so the
// player keeps it until the menu or the command line changes it. The command
// line's --language overrides both: "auto" takes the locale's code again, a
// number is stored as it is (the main menu still resets codes outside 0..6
// to English when play is tapped).

#include <functional>
#include <string>

class GlobalData;

class LanguageChoice {
  public:
    // After loadPlayerData. `option` is --language ("" when not given);
    // `lookup` reads an environment variable (nullptr when unset). A number
    // that is not whole is left to the option parser; here it is ignored.
    static void applyAtLaunch(GlobalData& record, const std::string& option,
                              const std::function<const char*(const char*)>& lookup);
    // The file-name prefix of the pictures in a language ("L1_" for code 1):
    // codes 1 to 9 have one, English and every other code none.
    static std::string picturePrefix(int code);
};
