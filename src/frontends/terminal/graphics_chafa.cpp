// The graphics screen drawn with libchafa.
#include <chafa.h>

#include <string>
#include <vector>

#include "frontends/terminal/graphics_view.h"

namespace cv::terminal {
namespace {

// The picture as RGBA. With `thicken` above 0 every pixel drawn (of another colour than the
// background) also covers that many pixels round it: character art has a few dots a cell, and
// the chart's one-pixel dotted lines would otherwise all but vanish.
std::vector<uint8_t> ToRgba(const ShownPicture& picture, int thicken) {
  const int width = picture.width, height = picture.height;
  const auto background = static_cast<uint8_t>(picture.background);
  std::vector<uint8_t> colours(picture.colours.size(), background);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t c = picture.colours[static_cast<size_t>(y) * width + x];
      if (c == background) continue;
      for (int dy = -thicken; dy <= thicken; ++dy)
        for (int dx = -thicken; dx <= thicken; ++dx) {
          int px = x + dx, py = y + dy;
          if (px >= 0 && px < width && py >= 0 && py < height) colours[static_cast<size_t>(py) * width + px] = c;
        }
    }
  std::vector<uint8_t> rgba(colours.size() * 4);
  for (size_t i = 0; i < colours.size(); ++i) {
    uint32_t rgb = PcColourRgb(colours[i]);
    rgba[i * 4 + 0] = static_cast<uint8_t>(rgb >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(rgb);
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

ChafaPixelMode ChafaMode(PixelProtocol protocol) {
  switch (protocol) {
    case PixelProtocol::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelProtocol::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PixelProtocol::Iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case PixelProtocol::Symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

std::string Position(int row, int col) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

}  // namespace

bool PicturesAvailable() { return true; }

void DrawGraphicsScreen(const ShownPicture& picture, PixelProtocol protocol, bool trueColour, PictureArea area,
                        int cellWidth, int cellHeight, std::string& out) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.colours.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    return;
  // Pixel protocols show every pixel; character art gets lines about a quarter of a cell thick.
  int thicken = protocol == PixelProtocol::Symbols && area.cols > 0 ? picture.width / (area.cols * 4) : 0;
  std::vector<uint8_t> rgba = ToRgba(picture, thicken);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, area.cols, area.rows);
  chafa_canvas_config_set_pixel_mode(config, ChafaMode(protocol));
  if (cellWidth > 0 && cellHeight > 0) chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_canvas_mode(config, trueColour || protocol != PixelProtocol::Symbols
                                                  ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                  : CHAFA_CANVAS_MODE_INDEXED_16);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_DIAGONAL));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_work_factor(config, 0.5f);

  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), picture.width, picture.height,
                               picture.width * 4);
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);

  // Character art comes as rows with line feeds between them; each row is placed on its own, as
  // the terminal's line feed does not return the carriage.
  std::string_view text(printed->str, printed->len);
  int row = area.top;
  out += Position(row, area.left);
  for (char c : text) {
    if (c == '\n')
      out += Position(++row, area.left);
    else
      out += c;
  }
  out += "\x1b[0m";

  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
}

}  // namespace cv::terminal
