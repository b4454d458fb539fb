// What the page carries in its module in place of files: the font ROM of
// DOSVFONT.COM and the CP932 tables, both written at build time from the
// Linux build's own services.
#pragma once

#include "pc/dosv/font_rom.h"
#include "pc/text/cp932_table.h"

namespace web {

const pc::FontRom& font_rom();
const pc::text::Cp932Table& cp932();

}  // namespace web
