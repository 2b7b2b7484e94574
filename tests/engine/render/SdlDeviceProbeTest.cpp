// SdlDeviceProbe: telling an OpenGL that draws on the CPU by its renderer name.
#include "engine/render/sdl/SdlDeviceProbe.h"

#include <gtest/gtest.h>

namespace grove {
namespace {

TEST(SdlDeviceProbe, KnowsTheCpuRasterisersByName) {
    EXPECT_TRUE(SdlDeviceProbe::namesCpuRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(SdlDeviceProbe::namesCpuRasteriser("Softpipe"));
    EXPECT_TRUE(SdlDeviceProbe::namesCpuRasteriser("Software Rasterizer"));
    EXPECT_FALSE(SdlDeviceProbe::namesCpuRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(SdlDeviceProbe::namesCpuRasteriser(""));
}

} // namespace
} // namespace grove
