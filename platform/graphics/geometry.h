/*
 * Plain value types for positions, sizes and rectangles, with the edge arithmetic that layout and
 * drawing share. A Rect stores its origin and size and derives its far edges and centre on demand,
 * so moving the origin moves them all. Equality compares the doubles exactly, without a tolerance.
 */
#pragma once

#include <algorithm>
#include <ostream>

namespace platform {

// Points (not pixels), as the screens lay themselves out.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    // Values are stored as given; a negative width is not turned round, and IsEmpty counts it as
    // empty.
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double X() const { return origin.x; }
    double Y() const { return origin.y; }
    double Width() const { return size.width; }
    double Height() const { return size.height; }
    double MaxX() const { return origin.x + size.width; }
    double MaxY() const { return origin.y + size.height; }
    Point Center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    bool IsEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open: the right and bottom edges are outside.
    bool Contains(Point p) const { return p.x >= X() && p.x < MaxX() && p.y >= Y() && p.y < MaxY(); }
    // Rectangles that only touch do not intersect: (0, 0, 10, 10) and (10, 0, 10, 10) give false,
    // because 10 < 10 fails.
    bool Intersects(const Rect& other) const {
        return !IsEmpty() && !other.IsEmpty() && X() < other.MaxX() && other.X() < MaxX() &&
               Y() < other.MaxY() && other.Y() < MaxY();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// GoogleTest prints values through these operators when an expectation fails.
inline std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Size& s) {
    return out << s.width << "x" << s.height;
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.X() << ", " << r.Y() << ", " << r.Width() << ", " << r.Height() << ")";
}

}  // namespace platform
