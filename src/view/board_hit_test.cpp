#include "view/board_hit_test.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <utility>

#include "screen/geometry.hpp"
#include "view/country_map.hpp"
#include "world/world.hpp"

namespace conquest {

namespace {

std::size_t indexOf(int x, int y) {
  return static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x);
}

bool onPicture(int x, int y) {
  return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
}

// The runs of pixels of equal nonzero `key` (row by row): level runs of two pixels or more, and
// the single pixels left over joined into upright runs; `add(key, run)` takes each.
template <typename Add>
void runsOf(const std::vector<int>& key, Add add) {
  std::vector<int> single(key.size(), 0);
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth;) {
      const int k = key[indexOf(x, y)];
      int end = x + 1;
      while (end < screenWidth && key[indexOf(end, y)] == k) ++end;
      if (k != 0 && end - x >= 2) {
        add(k, EdgeRun{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                       static_cast<std::int16_t>(end - x), true});
      } else if (k != 0) {
        single[indexOf(x, y)] = k;
      }
      x = end;
    }
  }
  for (int x = 0; x < screenWidth; ++x) {
    for (int y = 0; y < screenHeight;) {
      const int k = single[indexOf(x, y)];
      int end = y + 1;
      while (end < screenHeight && single[indexOf(x, end)] == k) ++end;
      if (k != 0) {
        add(k, EdgeRun{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                       static_cast<std::int16_t>(end - y), false});
      }
      y = end;
    }
  }
}

}  // namespace

const BoardRegions& BoardRegions::get() {
  static const BoardRegions regions;
  return regions;
}

BoardRegions::BoardRegions()
    : owner_(static_cast<std::size_t>(screenWidth) * screenHeight, 0),
      rings_(static_cast<std::size_t>(ringCount) * (countryCount + 1)),
      areas_(countryCount + 1, 0) {
  // The regions are the country map's; this adds their rings for drawing outlines.
  const CountryMap map;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      const int country = map.countryAt(x, y).value_or(0);  // 0: no country
      owner_[indexOf(x, y)] = static_cast<std::uint8_t>(country);
      ++areas_[static_cast<std::size_t>(country)];
    }
  }

  // The distance of each country pixel from the nearest pixel of anything else, in steps to a
  // side neighbour: 1 along the border.
  std::vector<int> distance(owner_.size(), 0);
  std::deque<std::pair<int, int>> open;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      const std::uint8_t country = owner_[indexOf(x, y)];
      if (country == 0) continue;
      bool border = false;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        border = border || !onPicture(x + dx, y + dy) || owner_[indexOf(x + dx, y + dy)] != country;
      }
      if (border) {
        distance[indexOf(x, y)] = 1;
        open.emplace_back(x, y);
      }
    }
  }
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop_front();
    const int next = distance[indexOf(x, y)] + 1;
    if (next > ringCount) continue;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (onPicture(nx, ny) && owner_[indexOf(nx, ny)] != 0 && distance[indexOf(nx, ny)] == 0) {
        distance[indexOf(nx, ny)] = next;
        open.emplace_back(nx, ny);
      }
    }
  }
  // One key for each ring of each country: the ring's index in rings_, plus one.
  std::vector<int> key(owner_.size(), 0);
  for (std::size_t p = 0; p < owner_.size(); ++p) {
    if (owner_[p] != 0 && distance[p] >= 1 && distance[p] <= ringCount) {
      key[p] = (distance[p] - 1) * (countryCount + 1) + owner_[p] + 1;
    }
  }
  runsOf(key, [&](int k, EdgeRun run) { rings_[static_cast<std::size_t>(k - 1)].push_back(run); });
}

std::optional<int> BoardRegions::countryAt(int x, int y) const {
  if (!onPicture(x, y)) return std::nullopt;
  const std::uint8_t country = owner_[indexOf(x, y)];
  if (country == 0) return std::nullopt;
  return country;
}

std::optional<int> BoardRegions::countryNear(double x, double y, double pixelWidth,
                                             double pixelHeight, double reach) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  // Far off the picture no country is within any reach worth having; clamping first keeps every
  // conversion below in range.
  x = std::clamp(x, -1e6, 1e6);
  y = std::clamp(y, -1e6, 1e6);
  const int pixelX = static_cast<int>(std::floor(x));
  const int pixelY = static_cast<int>(std::floor(y));
  if (const std::optional<int> inside = countryAt(pixelX, pixelY)) return inside;
  if (!(pixelWidth > 0) || !(pixelHeight > 0) || !(reach > 0) || !std::isfinite(pixelWidth) ||
      !std::isfinite(pixelHeight) || !std::isfinite(reach)) {
    return std::nullopt;
  }
  // The pixels any of which may lie within reach: a box around the point, cut to the picture.
  const double acrossX = std::min(reach / pixelWidth, double{screenWidth});
  const double acrossY = std::min(reach / pixelHeight, double{screenHeight});
  const int left = std::max(0, static_cast<int>(std::floor(x - acrossX)));
  const int right = std::min(screenWidth - 1, static_cast<int>(std::floor(x + acrossX)));
  const int top = std::max(0, static_cast<int>(std::floor(y - acrossY)));
  const int bottom = std::min(screenHeight - 1, static_cast<int>(std::floor(y + acrossY)));
  std::optional<int> nearest;
  double best = reach * reach;
  for (int py = top; py <= bottom; ++py) {
    // From the point to the nearest point of the pixel's square, on the output.
    const double dy = std::max({py - y, 0.0, y - (py + 1)}) * pixelHeight;
    for (int px = left; px <= right; ++px) {
      const std::uint8_t country = owner_[indexOf(px, py)];
      if (country == 0) continue;
      const double dx = std::max({px - x, 0.0, x - (px + 1)}) * pixelWidth;
      const double distance = dx * dx + dy * dy;
      if (distance < best || (!nearest && distance <= best)) {
        best = distance;
        nearest = country;
      }
    }
  }
  return nearest;
}

const std::vector<EdgeRun>& BoardRegions::ring(int country, int depth) const {
  static const std::vector<EdgeRun> none;
  if (country < 1 || country > countryCount || depth < 0 || depth >= ringCount) return none;
  return rings_[static_cast<std::size_t>(depth * (countryCount + 1) + country)];
}

int BoardRegions::area(int country) const {
  if (country < 1 || country > countryCount) return 0;
  return areas_[static_cast<std::size_t>(country)];
}

std::optional<PicturePoint> picturePointAt(Rectangle place, int outputX, int outputY) {
  if (place.width <= 0 || place.height <= 0) return std::nullopt;
  const long long dx = static_cast<long long>(outputX) - place.x;
  const long long dy = static_cast<long long>(outputY) - place.y;
  if (dx < 0 || dy < 0 || dx >= place.width || dy >= place.height) return std::nullopt;
  return PicturePoint{static_cast<int>(dx * screenWidth / place.width),
                      static_cast<int>(dy * screenHeight / place.height)};
}

std::optional<int> countryAtOutput(Rectangle place, int outputX, int outputY) {
  const std::optional<PicturePoint> point = picturePointAt(place, outputX, outputY);
  if (!point) return std::nullopt;
  return BoardRegions::get().countryAt(point->x, point->y);
}

}  // namespace conquest
