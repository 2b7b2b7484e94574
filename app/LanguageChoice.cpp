#include "app/LanguageChoice.h"

#include "record/GlobalData.h"
#include "record/LanguageTable.h"

#include <charconv>

void LanguageChoice::applyAtLaunch(GlobalData& record, const std::string& option,
                                   const std::function<const char*(const char*)>& lookup) {
    if (option == "auto" || (option.empty() && record.getUserLanguage() == -1)) {
        record.setUserLanguage(languages::codeOfEnvironment(lookup));
        return;
    }
    int code = 0;
    const char* end = option.data() + option.size();
    auto [ptr, ec] = std::from_chars(option.data(), end, code);
    // The whole text must parse: "3" is stored, while "3x" stops early and "abc" reports an error,
    // so both change nothing.
    if (!option.empty() && ec == std::errc() && ptr == end) record.setUserLanguage(code);
}

std::string LanguageChoice::picturePrefix(int code) {
    if (code < 1 || code > 9) return "";
    return "L" + std::to_string(code) + "_";
}
