#pragma once
// The look the start-up notices share (a damaged installation, a game already
// running on the same save folder): a dark full-screen panel with the text
// centred in the first start-up font that loads, scaled down to fit the
// 480-point screen. A notice with no usable font still shows the panel.

#include "engine/core/Node.h"

#include <string>

// Adds the panel and the text to notice (a dialog being built).
void addStartupNoticeText(grove::Node* notice, const std::string& text);
