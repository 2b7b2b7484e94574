// Harness scripts: read line by line with the runner's own reader and every
// line parsed; a parsed line is described or refused, never half of each.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/harness/Script.h"

#include <cstdlib>
#include <sstream>
#include <string>

int fuzzOneScript(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string text;
    for (grove::Script::Read read;
         (read = grove::Script::readLine(in, text)) != grove::Script::Read::End;) {
        if (text.size() > grove::Script::kMaxLineBytes) std::abort();
        if (read == grove::Script::Read::TooLong) break;
        const grove::ScriptLine line = grove::Script::parseLine(text);
        if ((line.status == grove::ScriptLine::Status::Error) == line.error.empty()) std::abort();
    }
    return 0;
}
