#include "services/LocalisedPicture.h"

#include "record/GlobalData.h"

std::string LocalisedPicture::name(const std::string& base) {
    return name(base, GlobalData::instance()->getUserLanguage());
}

std::string LocalisedPicture::name(const std::string& base, int language) {
    if (language < 1 || language > 9) return base;
    return "L" + std::to_string(language) + "_" + base;
}
