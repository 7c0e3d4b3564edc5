// Line-art symbols of the skin. Each is drawn in a 24-unit box scaled into the target
// rectangle, with round caps, so that every icon of the program shares one stroke.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

enum class Glyph
{
    Close,
    Plus,
    Minus,
    ChevronUp,
    ChevronDown,
    ChevronLeft,
    ChevronRight,
    ArrowUp,        // filled triangles
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    ArrowUpLeft,
    ArrowUpRight,
    ArrowDownLeft,
    ArrowDownRight,
    Check,
    Dash,
    Dot,
    ListMenu,
    Camera,
    CameraGroup,
    CameraOff,
    Recorder,
    Home,
    Folder,
    Matrix,
    Gear,
    Person,
    PersonAdd,
    PersonEdit,
    PersonRemove,
    ShieldCheck,
    ShieldCross,
    Restore,
    Bell,
    Film,
    Document,
    Monitor,
    Tiles,
    MapPin,
    Snapshot,
    Microphone,
    Speaker,
    SpeakerOn,
    SpeakerOff,
    Magnifier,
    ZoomIn,
    FitSize,
    PtzPad,
    Focus,
    Iris,
    Trajectory,
    AutoScan,
    Wiper,
    Bulb,
    Play,
    Stop,
    Sliders,
    ClosePreview,
    Siren,
    Info,           // bold marks for coloured badges
    Question,
    Exclamation,
    Cross,
};

class SkinGlyph
{
public:
    static void draw(QPainter& p, const QRectF& box, Glyph glyph, const QColor& color,
                     qreal weight = 1.8);
    // The grid of a display split: rows x columns cells, one merged block given by its first
    // and last row and column (0-based; a block of -1 means none).
    static void drawSplit(QPainter& p, const QRectF& box, int rows, int columns, int blockTop,
                          int blockLeft, int blockBottom, int blockRight, const QColor& color);
};
