#include "app/picture/AciColors.h"

#include <array>

namespace orvik::app::picture {

QColor AciColor(int index) {
    static constexpr std::array<QRgb, 10> kFirst{0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff,
                                                 0x0000ff, 0xff00ff, 0x000000, 0x808080, 0xc0c0c0};
    static constexpr std::array<int, 6> kGreys{51, 80, 105, 130, 190, 0};  // 250…255
    if (index >= 1 && index <= 9) return QColor::fromRgb(kFirst[static_cast<std::size_t>(index)]);
    if (index >= 250 && index <= 255) {
        int g = kGreys[static_cast<std::size_t>(index - 250)];
        return QColor(g, g, g);
    }
    if (index < 10 || index > 249) return Qt::black;
    // 10…249: 24 hues 15° apart; in each group of ten, five shades (value 1, .65, .5, .3,
    // .15), each at full and at half saturation.
    static constexpr std::array<double, 5> kValues{1.0, 0.65, 0.5, 0.3, 0.15};
    // Channels are truncated, as the CAD's own palette has them.
    int hue = (index / 10 - 1) * 15;
    int shade = index % 10;
    double value = kValues[static_cast<std::size_t>(shade / 2)];
    double low = shade % 2 == 0 ? 0 : value / 2;  // the weakest channel
    auto channel = [&](double share) { return static_cast<int>(255 * (low + (value - low) * share)); };
    // Share of the full channel for each of r, g, b at this hue (piecewise linear, 60° sectors).
    auto share = [&](int offset) {
        int h = (hue + offset) % 360;
        if (h < 60) return 1.0;
        if (h < 120) return (120 - h) / 60.0;
        if (h < 240) return 0.0;
        if (h < 300) return (h - 240) / 60.0;
        return 1.0;
    };
    return QColor(channel(share(0)), channel(share(240)), channel(share(120)));
}

}  // namespace orvik::app::picture
