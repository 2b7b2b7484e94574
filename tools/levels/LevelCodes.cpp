/*
 * Translates between the kind and layer numbers of board cells and short text tokens, and answers
 * simple questions about those numbers. Writing uses blockToken and floorLetter while reading uses
 * the tables inside parseToken, so a new code has to be added in both directions or a token that
 * was printed can't be read back. Nothing here keeps state, so the calls are independent of each
 * other.
 */
#include "tools/levels/LevelCodes.h"

bool LevelCodes::isKnownKind(int code) {
    return (code >= 0 && code <= 12) || code == 15 || (code >= -10 && code <= -1);
}

bool LevelCodes::isKnownLayer(int code) {
    return code == 0 || code == 1 || code == 2 || code == 3 || code == 5 || code == 6;
}

int LevelCodes::fruitKind(int code) {
    if (code >= 1 && code <= 6) return code;
    // 12 % 6 is 0, which would read as no fruit, so the sixth locked kind is answered before the
    // remainder is taken. Codes 7 to 11 give 1 to 5, as in 9 % 6 = 3.
    if (code == 12) return 6;
    if (code >= 7 && code <= 11) return code % 6;
    return 0;
}

int LevelCodes::iceLayers(int layer) {
    if (layer == 1 || layer == 5) return 1;
    if (layer == 3 || layer == 6) return 2;
    return 0;
}

namespace {

const char* blockToken(int code) {
    switch (code) {
    case 0:
        return "o";
    case 15:
        return "r";
    case -1:
        return "d";
    case -2:
        return "D";
    case -3:
        return "T";
    case -4:
        return "K";
    case -5:
        return "s";
    case -6:
        return "S";
    case -7:
        return "X";
    case -8:
        return "W";
    case -9:
        return "V";
    case -10:
        return "c";
    default:
        return nullptr;
    }
}

char floorLetter(int layer) {
    switch (layer) {
    case 0:
        // A zero char tests false in token, so a cell without a floor gets no letter.
        return 0;
    case 1:
        return 'i';
    case 3:
        return 'I';
    case 5:
        return 'g';
    case 6:
        return 'G';
    case 2:
        return 'p';
    default:
        return '?';
    }
}

} // namespace

std::string LevelCodes::token(int kind, int layer) {
    std::string out;
    if (const int fruit = fruitKind(kind); fruit > 0) {
        if (isLocked(kind)) out += 'L';
        out += static_cast<char>('0' + fruit);
    } else if (const char* block = blockToken(kind)) {
        out = block;
    } else {
        out = "?";
    }
    if (const char floor = floorLetter(layer)) out += floor;
    return out;
}

std::optional<LevelCodes::Parsed> LevelCodes::parseToken(const std::string& token) {
    Parsed parsed;
    std::size_t i = 0;
    if (token.empty()) return std::nullopt;
    const char first = token[0];
    if (first == '-') {
        if (token.size() != 1) return std::nullopt;
        parsed.hole = true;
        return parsed;
    }
    if (first == '.') {
        parsed.randomFruit = true;
        i = 1;
    } else if (first == 'L') {
        // A digit from 1 to 6 after L fixes the kind, L3 giving code 9. Otherwise the kind is left
        // open and the next character is read as a floor, so Li is a locked random fruit on ice,
        // while L7 fails at the floor switch.
        parsed.locked = true;
        i = 1;
        if (i < token.size() && token[i] >= '1' && token[i] <= '6') {
            parsed.kind = token[i] - '0' + 6;
            ++i;
        } else {
            parsed.randomFruit = true;
        }
    } else if (first >= '1' && first <= '6') {
        parsed.kind = first - '0';
        i = 1;
    } else {
        static const std::pair<char, int> blocks[] = {{'o', 0},  {'r', 15}, {'d', -1}, {'D', -2},
                                                      {'T', -3}, {'K', -4}, {'s', -5}, {'S', -6},
                                                      {'X', -7}, {'W', -8}, {'V', -9}, {'c', -10}};
        bool found = false;
        for (const auto& [letter, code] : blocks) {
            if (letter == first) {
                parsed.kind = code;
                found = true;
            }
        }
        if (!found) return std::nullopt;
        i = 1;
    }
    if (i < token.size()) {
        switch (token[i]) {
        case 'i':
            parsed.layer = 1;
            break;
        case 'I':
            parsed.layer = 3;
            break;
        case 'g':
            parsed.layer = 5;
            break;
        case 'G':
            parsed.layer = 6;
            break;
        case 'p':
            parsed.layer = 2;
            break;
        default:
            return std::nullopt;
        }
        ++i;
    }
    // One floor letter is the limit; a longer token such as 3ig is refused.
    if (i != token.size()) return std::nullopt;
    return parsed;
}
