// SPDX-License-Identifier: MIT
// The built-in sprites: panel and button shapes with nine-slice borders, plain shapes, and the
// white icons of the menus. Icons are drawn in a frame where the cell spans -1..1 (y up) and keep
// inside about 0.85 of it, so a little margin survives mipmapping; the panel shapes put their
// corner radius into their borders so that sliced images keep round corners at any size.
#include <cmath>

#include "engine/ui/ShapeSdf.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

using namespace sdf;

constexpr int kIcon = 144;  // icon cell size in atlas pixels

// Wraps an icon drawn in the -1..1 frame into a cell sampler.
template <float (*Shape)(Vector2)>
ShapeSample Icon(Vector2 p, Vector2 half) {
    return {Shape(p / half.x) * half.x, 1.f};
}

// --- Panel shapes (cell pixels) ------------------------------------------------------------

ShapeSample RoundedRect(Vector2 p, Vector2 half) {
    return {RoundBox(p, {}, half - Vector2{2, 2}, 30), 1.f};
}
ShapeSample RoundedOutline(Vector2 p, Vector2 half) {
    float outer = RoundBox(p, {}, half - Vector2{2, 2}, 30);
    return {Subtract(outer, outer + 6.f), 1.f};
}
ShapeSample Pill(Vector2 p, Vector2 half) {
    return {RoundBox(p, {}, half - Vector2{2, 2}, half.y - 2), 1.f};
}
// A soft dark halo for cards: alpha falls off smoothly over 24 pixels outside a rounded box.
ShapeSample Shadow(Vector2 p, Vector2 half) {
    float d = RoundBox(p, {}, half - Vector2{26, 26}, 30);
    float t = std::clamp(1.f - d / 24.f, 0.f, 1.f);
    return {d, t * t * (3.f - 2.f * t)};
}
ShapeSample CircleCell(Vector2 p, Vector2 half) { return {Circle(p, {}, half.x - 2), 1.f}; }
ShapeSample RingCell(Vector2 p, Vector2 half) { return {Ring(p, {}, half.x - 10, 8), 1.f}; }

// --- Icons (-1..1 frame) -------------------------------------------------------------------

float ArrowShape(Vector2 p) {
    return Union(RoundBox(p, {-0.25f, 0}, {0.45f, 0.17f}, 0.05f),
                 Polygon(p, {{0.1f, 0.6f}, {0.82f, 0}, {0.1f, -0.6f}}) + 0.0f);
}
float ChevronShape(Vector2 p) {
    return Union(Capsule(p, {-0.25f, 0.6f}, {0.35f, 0}, 0.15f),
                 Capsule(p, {0.35f, 0}, {-0.25f, -0.6f}, 0.15f));
}
float PauseShape(Vector2 p) {
    return Union(RoundBox(p, {-0.3f, 0}, {0.17f, 0.65f}, 0.08f),
                 RoundBox(p, {0.3f, 0}, {0.17f, 0.65f}, 0.08f));
}
float PlayShape(Vector2 p) {
    return Polygon(p, {{-0.42f, 0.62f}, {0.66f, 0.f}, {-0.42f, -0.62f}}) - 0.08f;
}
float RestartShape(Vector2 p) {
    // A clockwise circular arrow: open between 30 and 90 degrees, its head at the top pointing on.
    float arc = Arc(p, {0, -0.04f}, 0.56f, 0.13f, 240.f, 150.f);
    float head = Polygon(p, {{-0.08f, 0.86f}, {0.36f, 0.52f}, {-0.08f, 0.18f}}) - 0.03f;
    return Union(arc, head);
}
float HomeShape(Vector2 p) {
    float roof = Polygon(p, {{-0.8f, 0.02f}, {0, 0.78f}, {0.8f, 0.02f}}) - 0.04f;
    float body = RoundBox(p, {0, -0.33f}, {0.52f, 0.42f}, 0.06f);
    float door = RoundBox(p, {0, -0.5f}, {0.15f, 0.26f}, 0.05f);
    return Subtract(Union(roof, body), door);
}
float BackShape(Vector2 p) {
    return Union({Capsule(p, {-0.58f, 0}, {0.62f, 0}, 0.13f),
                  Capsule(p, {-0.6f, 0}, {-0.12f, 0.48f}, 0.13f),
                  Capsule(p, {-0.6f, 0}, {-0.12f, -0.48f}, 0.13f)});
}
float GearShape(Vector2 p) {
    float d = Circle(p, {}, 0.56f);
    for (int i = 0; i < 8; ++i) {
        Vector2 q = Rotated(p, {}, i * 45.f);
        d = Union(d, RoundBox(q, {0, 0.64f}, {0.15f, 0.2f}, 0.05f));
    }
    return Subtract(d, Circle(p, {}, 0.24f));
}
float ChartShape(Vector2 p) {
    return Union({RoundBox(p, {-0.52f, -0.38f}, {0.15f, 0.32f}, 0.06f),
                  RoundBox(p, {0, -0.16f}, {0.15f, 0.54f}, 0.06f),
                  RoundBox(p, {0.52f, 0.06f}, {0.15f, 0.76f}, 0.06f)});
}
float InfoShape(Vector2 p) {
    return Union({Ring(p, {}, 0.76f, 0.1f), Circle(p, {0, 0.36f}, 0.12f),
                  Capsule(p, {0, -0.42f}, {0, 0.06f}, 0.11f)});
}
// A game controller: a rounded body with the cross pad and two buttons cut out of it.
float GamepadShape(Vector2 p) {
    float body = Union({RoundBox(p, {0, 0.05f}, {0.78f, 0.36f}, 0.3f),
                        Circle(p, {-0.5f, -0.3f}, 0.3f), Circle(p, {0.5f, -0.3f}, 0.3f)});
    float pad = Union(RoundBox(p, {-0.42f, 0.02f}, {0.22f, 0.07f}, 0.02f),
                      RoundBox(p, {-0.42f, 0.02f}, {0.07f, 0.22f}, 0.02f));
    float buttons = Union(Circle(p, {0.33f, 0.13f}, 0.1f), Circle(p, {0.52f, -0.07f}, 0.1f));
    return Subtract(body, Union(pad, buttons));
}
float StarShape(Vector2 p) {
    const float outer = 0.9f, inner = 0.38f;
    Vector2 c[10];
    for (int i = 0; i < 10; ++i) {
        float a = (90.f + i * 36.f) * 3.14159265f / 180.f;
        float r = (i % 2 == 0) ? outer : inner;
        c[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
    return Polygon(p, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}) - 0.03f;
}
float TrophyShape(Vector2 p) {
    float bowl = Intersect(Circle(p, {0, 0.3f}, 0.46f), p.y - 0.72f);
    float rim = RoundBox(p, {0, 0.68f}, {0.52f, 0.08f}, 0.04f);
    float handles =
        Union(Subtract(Ring(p, {-0.46f, 0.42f}, 0.2f, 0.06f), Circle(p, {0, 0.3f}, 0.4f)),
              Subtract(Ring(p, {0.46f, 0.42f}, 0.2f, 0.06f), Circle(p, {0, 0.3f}, 0.4f)));
    float stem = RoundBox(p, {0, -0.3f}, {0.09f, 0.22f}, 0.02f);
    float base = RoundBox(p, {0, -0.64f}, {0.38f, 0.12f}, 0.05f);
    return Union({bowl, rim, handles, stem, base});
}
float SpeakerShape(Vector2 p) {
    float body = RoundBox(p, {-0.56f, 0}, {0.16f, 0.22f}, 0.04f);
    float cone =
        Polygon(p, {{-0.46f, 0.22f}, {-0.02f, 0.62f}, {-0.02f, -0.62f}, {-0.46f, -0.22f}}) - 0.03f;
    float waves = Union(Arc(p, {-0.02f, 0}, 0.34f, 0.07f, 0.f, 48.f),
                        Arc(p, {-0.02f, 0}, 0.64f, 0.07f, 0.f, 50.f));
    return Union({body, cone, waves});
}
float MusicNoteShape(Vector2 p) {
    // Two beamed notes: tilted oval heads, stems, one beam.
    auto head = [&](Vector2 c) {
        Vector2 q = Rotated(p, c, 25.f) - c;
        return (Len(Vector2{q.x / 1.3f, q.y}) - 0.19f) * 1.1f;
    };
    float heads = Union(head({-0.44f, -0.52f}), head({0.42f, -0.36f}));
    float stems = Union(RoundBox(p, {-0.23f, 0.02f}, {0.06f, 0.56f}, 0.02f),
                        RoundBox(p, {0.63f, 0.18f}, {0.06f, 0.56f}, 0.02f));
    float beam = Polygon(p, {{-0.29f, 0.58f}, {0.69f, 0.74f}, {0.69f, 0.5f}, {-0.29f, 0.34f}});
    return Union({heads, stems, beam});
}
float QuestionShape(Vector2 p) {
    float hook = Arc(p, {0, 0.32f}, 0.34f, 0.13f, 60.f, 140.f);
    float stem = Capsule(p, {0.02f, 0.0f}, {0, -0.24f}, 0.13f);
    float dot = Circle(p, {0, -0.64f}, 0.14f);
    return Union({hook, stem, dot});
}
float CloseShape(Vector2 p) {
    return Union(Capsule(p, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.14f),
                 Capsule(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.14f));
}
float CheckShape(Vector2 p) {
    return Union(Capsule(p, {-0.58f, 0.02f}, {-0.16f, -0.42f}, 0.14f),
                 Capsule(p, {-0.16f, -0.42f}, {0.62f, 0.5f}, 0.14f));
}
float FlagShape(Vector2 p) {
    float pole = Capsule(p, {-0.4f, -0.82f}, {-0.4f, 0.8f}, 0.07f);
    float pennant = Polygon(p, {{-0.36f, 0.82f}, {0.7f, 0.5f}, {-0.36f, 0.16f}}) - 0.03f;
    float cup = RoundBox(p, {-0.4f, -0.82f}, {0.3f, 0.06f}, 0.06f);
    return Union({pole, pennant, cup});
}

// The social links' icons, generic pictures of what the links lead to rather than any
// network's mark: people (the players' community), a speech bubble (news and chat) and a video
// camera (videos of the game).
float PeopleShape(Vector2 p) {
    float front =
        Union(Circle(p, {0.2f, 0.28f}, 0.25f), RoundBox(p, {0.2f, -0.46f}, {0.46f, 0.3f}, 0.28f));
    float back = Union(Circle(p, {-0.38f, 0.4f}, 0.2f),
                       RoundBox(p, {-0.38f, -0.26f}, {0.38f, 0.26f}, 0.24f));
    // The one behind stops short of the one in front, with a gap that keeps them apart.
    return Union(front, Subtract(back, front - 0.1f));
}
float SpeechShape(Vector2 p) {
    float bubble = Union(RoundBox(p, {0, 0.12f}, {0.8f, 0.52f}, 0.32f),
                         Polygon(p, {{-0.46f, -0.3f}, {-0.56f, -0.8f}, {-0.04f, -0.3f}}) - 0.02f);
    float dots = Union({Circle(p, {-0.38f, 0.12f}, 0.11f), Circle(p, {0, 0.12f}, 0.11f),
                        Circle(p, {0.38f, 0.12f}, 0.11f)});
    return Subtract(bubble, dots);
}
float VideoCameraShape(Vector2 p) {
    float body = RoundBox(p, {-0.2f, 0}, {0.54f, 0.4f}, 0.12f);
    float lens =
        Polygon(p, {{0.28f, 0.1f}, {0.82f, 0.42f}, {0.82f, -0.42f}, {0.28f, -0.1f}}) - 0.03f;
    float reel = Circle(p, {-0.44f, 0.14f}, 0.12f);
    return Subtract(Union(body, lens), reel);
}

// A golf ball: white disc with grey dimples on a hexagonal grid and a soft shade to one side.
ShapeSample GolfBall(Vector2 p, Vector2 half) {
    Vector2 n = p / half.x;
    float disc = Circle(n, {}, 0.86f) * half.x;
    const float dx = 0.24f, dy = dx * 0.8660254f;
    float nearest = 1e9f;
    int row0 = static_cast<int>(std::floor(n.y / dy));
    for (int row = row0 - 1; row <= row0 + 1; ++row) {
        float offset = (row & 1) ? dx * 0.5f : 0.f;
        int col0 = static_cast<int>(std::floor((n.x - offset) / dx));
        for (int col = col0 - 1; col <= col0 + 1; ++col)
            nearest = std::min(nearest, Len(n - Vector2{col * dx + offset, row * dy}));
    }
    float r = Len(n);
    // Dimples shrink towards the rim, where the sphere is seen edge-on.
    float dimpleR = 0.075f * std::sqrt(std::max(0.f, 1.f - (r / 0.86f) * (r / 0.86f)));
    float dimple = std::clamp((dimpleR - nearest) / 0.03f, 0.f, 1.f);
    float shade = std::clamp(0.5f + 0.5f * (n.x * -0.5f + n.y * 0.6f) / 0.86f, 0.f, 1.f);
    float lum = (0.8f + 0.2f * shade) * (1.f - 0.16f * dimple);
    return {disc, disc < 0 ? lum : 1.f};
}

ShapeDef Def(const char* name, int w, int h, ShapeSample (*fn)(Vector2, Vector2), float border = 0,
             float ppu = 1) {
    ShapeDef d;
    d.name = name;
    d.width = w;
    d.height = h;
    d.sample = fn;
    d.borderLeft = d.borderBottom = d.borderRight = d.borderTop = border;
    d.pixelsPerUnit = ppu;
    return d;
}

}  // namespace

std::vector<ShapeDef> DefaultShapes() {
    std::vector<ShapeDef> s;
    // Corners of 30 atlas pixels drawn at 2 per unit: 15 canvas units of radius.
    s.push_back(Def("RoundedRect", 96, 96, RoundedRect, 36, 2));
    s.push_back(Def("RoundedOutline", 96, 96, RoundedOutline, 36, 2));
    // Borders as large as the cell: a sliced pill shrinks them to half its height, so both ends
    // stay perfect half circles at any size.
    s.push_back(Def("Pill", 128, 128, Pill, 64, 1));
    ShapeDef shadow = Def("Shadow", 160, 160, Shadow, 64, 2);
    shadow.softAlpha = true;
    s.push_back(shadow);
    s.push_back(Def("Circle", 192, 192, CircleCell));
    s.push_back(Def("Ring", 192, 192, RingCell));
    s.push_back(Def("Arrow", kIcon, kIcon, Icon<ArrowShape>));
    s.push_back(Def("Chevron", kIcon, kIcon, Icon<ChevronShape>));
    s.push_back(Def("Pause", kIcon, kIcon, Icon<PauseShape>));
    s.push_back(Def("Play", kIcon, kIcon, Icon<PlayShape>));
    s.push_back(Def("Restart", kIcon, kIcon, Icon<RestartShape>));
    s.push_back(Def("Home", kIcon, kIcon, Icon<HomeShape>));
    s.push_back(Def("Back", kIcon, kIcon, Icon<BackShape>));
    s.push_back(Def("Gear", kIcon, kIcon, Icon<GearShape>));
    s.push_back(Def("Chart", kIcon, kIcon, Icon<ChartShape>));
    s.push_back(Def("Info", kIcon, kIcon, Icon<InfoShape>));
    s.push_back(Def("Star", kIcon, kIcon, Icon<StarShape>));
    s.push_back(Def("Gamepad", kIcon, kIcon, Icon<GamepadShape>));
    s.push_back(Def("Trophy", kIcon, kIcon, Icon<TrophyShape>));
    s.push_back(Def("Speaker", kIcon, kIcon, Icon<SpeakerShape>));
    s.push_back(Def("MusicNote", kIcon, kIcon, Icon<MusicNoteShape>));
    s.push_back(Def("Question", kIcon, kIcon, Icon<QuestionShape>));
    s.push_back(Def("Close", kIcon, kIcon, Icon<CloseShape>));
    s.push_back(Def("Check", kIcon, kIcon, Icon<CheckShape>));
    s.push_back(Def("GolfBall", kIcon, kIcon, GolfBall));
    s.push_back(Def("Flag", kIcon, kIcon, Icon<FlagShape>));
    s.push_back(Def("People", kIcon, kIcon, Icon<PeopleShape>));
    s.push_back(Def("Speech", kIcon, kIcon, Icon<SpeechShape>));
    s.push_back(Def("VideoCamera", kIcon, kIcon, Icon<VideoCameraShape>));
    return s;
}

}  // namespace engine
