// monkey: plays the game at random in the headless harness and checks it.
//   monkey --seed S --events N [--out DIR] [--keep] [--content DIR] [--progress K] [--deep]
// Exit 0 when every check held, 1 on a failure (the seed and the replay
// command are printed, the replay scripts left in DIR), 2 on a usage error.

#include "tools/monkey/Monkey.h"

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "monkey: " << problem << "\n";
    std::cerr << "usage: monkey --seed S --events N [--out DIR] [--keep] [--content DIR] "
                 "[--progress K] [--deep]\n";
    return 2;
}

bool wholeNumber(std::string_view text, long long lowest, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && out >= lowest;
}

} // namespace

int main(int argc, char** argv) {
    orchard::MonkeyOptions options;
    options.noteOnCrash = true;
    bool seedGiven = false, eventsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep") {
            options.keepFiles = true;
            continue;
        }
        if (arg == "--deep") {
            options.deep = true;
            continue;
        }
        if (arg != "--seed" && arg != "--events" && arg != "--out" && arg != "--content" &&
            arg != "--progress")
            return usage("unknown option '" + arg + "'");
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        long long n = 0;
        if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--content") {
            options.contentDir = value;
        } else if (arg == "--seed") {
            if (!wholeNumber(value, 0, n) || n > 2147483647)
                return usage("--seed: expected a whole number 0..2147483647, got '" + value + "'");
            options.seed = long(n);
            seedGiven = true;
        } else if (arg == "--events") {
            if (!wholeNumber(value, 1, n))
                return usage("--events: expected a count of 1 or more, got '" + value + "'");
            options.events = n;
            eventsGiven = true;
        } else {
            if (!wholeNumber(value, 0, n))
                return usage("--progress: expected a count of 0 or more, got '" + value + "'");
            options.progressEvery = n;
        }
    }
    if (!seedGiven || !eventsGiven) return usage("--seed and --events are required");
    const orchard::MonkeyResult result = orchard::Monkey(options).run(std::cout);
    return result.ok ? 0 : 1;
}
