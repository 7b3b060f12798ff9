#include "tools/artgen/suits.h"

#include <array>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

struct Point {
  double u, v;
};

bool InCircle(double u, double v, double cu, double cv, double r) {
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

// Inside a convex polygon whose corners run clockwise on the screen.
template <std::size_t N>
bool InPolygon(double u, double v, const std::array<Point, N>& p) {
  for (std::size_t i = 0; i < N; ++i) {
    const Point a = p[i];
    const Point b = p[(i + 1) % N];
    if ((b.u - a.u) * (v - a.v) - (b.v - a.v) * (u - a.u) < 0) return false;
  }
  return true;
}

bool Heart(double u, double v) {
  return InCircle(u, v, 0.265, 0.29, 0.255) || InCircle(u, v, 0.735, 0.29, 0.255) ||
         InPolygon(u, v,
                   std::array<Point, 4>{{{0.02, 0.38}, {0.5, 0.2}, {0.98, 0.38}, {0.5, 1.0}}});
}

bool Diamond(double u, double v) { return std::abs(u - 0.5) + std::abs(v - 0.5) * 0.9 <= 0.47; }

bool Spade(double u, double v) {
  const bool blade =
      InCircle(u, v, 0.27, 0.56, 0.24) || InCircle(u, v, 0.73, 0.56, 0.24) ||
      InPolygon(u, v, std::array<Point, 4>{{{0.5, 0.0}, {0.97, 0.5}, {0.5, 0.7}, {0.03, 0.5}}});
  const bool stem = InPolygon(u, v, std::array<Point, 3>{{{0.5, 0.55}, {0.74, 1.0}, {0.26, 1.0}}});
  return blade || stem;
}

bool Club(double u, double v) {
  // Three round leaves with notches between them, so that the club reads
  // apart from the spade even when small.
  const bool leaves =
      InCircle(u, v, 0.5, 0.25, 0.235) || InCircle(u, v, 0.2, 0.63, 0.21) ||
      InCircle(u, v, 0.8, 0.63, 0.21) ||
      InPolygon(u, v, std::array<Point, 4>{{{0.5, 0.45}, {0.6, 0.6}, {0.5, 0.75}, {0.4, 0.6}}});
  const bool stem = InPolygon(u, v, std::array<Point, 3>{{{0.5, 0.55}, {0.68, 1.0}, {0.32, 1.0}}});
  return leaves || stem;
}

}  // namespace

bool IsRed(Suit suit) { return suit == Suit::kDiamonds || suit == Suit::kHearts; }

Region SuitRegion(Suit suit) {
  switch (suit) {
    case Suit::kSpades:
      return Spade;
    case Suit::kDiamonds:
      return Diamond;
    case Suit::kHearts:
      return Heart;
    case Suit::kClubs:
      return Club;
  }
  return Spade;
}

Region StarRegion() {
  // Five points; a point is inside when it lies within the pentagon or one
  // of the five point triangles.
  return [](double u, double v) {
    const double x = (u - 0.5) * 2;
    const double y = (v - 0.55) * 2;
    const double r = std::hypot(x, y);
    double angle = std::atan2(x, -y);  // 0 at the top point
    const double step = 2 * std::numbers::pi / 5;
    angle = std::fmod(angle + 2 * std::numbers::pi + step / 2, step) - step / 2;
    // Radius of the star's edge at this angle: from the tip (1.0) at 0 to the
    // inner corner (0.4) at half a step, along a straight edge.
    const double outer = 1.0;
    const double inner = 0.42;
    const double half = step / 2;
    const double t = std::abs(angle);
    const double ax = 0, ay = outer;
    const double bx = inner * std::sin(half), by = inner * std::cos(half);
    // Intersect the ray at angle t with the edge from (ax, ay) to (bx, by).
    const double dx = std::sin(t), dy = std::cos(t);
    const double ex = bx - ax, ey = by - ay;
    const double denom = dx * ey - dy * ex;
    const double edge = (ax * ey - ay * ex) / denom;
    return r <= edge;
  };
}

}  // namespace artgen
