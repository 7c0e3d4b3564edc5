// Draws the skin: the pictures compiled into the program with the resource file that lists
// them, and the state pictures that go beside the executable.
//
//   qv_skingen --resources <dir> --state-pictures <dir> --style-sheet <file>
#include "GifWriter.h"
#include "SkinCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

bool writePicture(const QString& dir, const SkinPicture& picture, QString* error)
{
    // A picture's name is joined to the folder unchanged and its suffix picks the format, so the
    // name in the catalog decides how a picture is encoded.
    const QString path = dir + QLatin1Char('/') + picture.name;
    const QString suffix = QFileInfo(picture.name).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return GifWriter::write(path, picture.frames, picture.frameDelayMs, error);
    // Every other suffix needs exactly one frame, so a picture without frames is refused here too,
    // before first() is called on an empty list.
    if (picture.frames.size() != 1) {
        *error = QStringLiteral("only GIF pictures are animated");
        return false;
    }
    QImage image = picture.frames.first();
    // Format_RGB32 has no alpha channel, so a bmp is written opaque, while the other formats keep
    // their translucency.
    if (suffix == QLatin1String("bmp"))
        image = image.convertToFormat(QImage::Format_RGB32);
    else
        image = image.convertToFormat(QImage::Format_ARGB32);
    QImageWriter writer(path, suffix.toLatin1());
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

// Stops at the first failure; pictures written before it stay in the folder.
bool writeAll(const QString& dir, const SkinCatalog& catalog)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "qv_skingen: cannot create %s\n", qPrintable(dir));
        return false;
    }
    QSet<QString> names;
    for (const SkinPicture& picture : catalog.pictures()) {
        // A second picture of the same name would overwrite the first and be listed twice in the
        // resource file.
        if (names.contains(picture.name)) {
            std::fprintf(stderr, "qv_skingen: %s drawn twice\n", qPrintable(picture.name));
            return false;
        }
        names.insert(picture.name);
        QString error;
        if (!writePicture(dir, picture, &error)) {
            std::fprintf(stderr, "qv_skingen: %s: %s\n", qPrintable(picture.name), qPrintable(error));
            return false;
        }
    }
    return true;
}

// Needs the folder that writeAll creates, since opening a file does not make one.
bool writeResourceFile(const QString& dir, const SkinCatalog& catalog, const QString& styleSheet)
{
    QFile file(dir + QStringLiteral("/skin.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/skin\">\n";
    // The names are relative to the folder of skin.qrc, where writeAll has put the pictures.
    for (const SkinPicture& picture : catalog.pictures())
        out << "  <file>" << picture.name << "</file>\n";
    // The style sheet may lie anywhere, so its path is made absolute; the alias gives it the fixed
    // name :/skin/qss/stylesheet.css.
    out << "  <file alias=\"qss/stylesheet.css\">" << QFileInfo(styleSheet).absoluteFilePath()
        << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text and fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);

    QString resources, states, styleSheet;
    const QStringList args = app.arguments();
    // Options come as pairs of name and value: seven arguments make i 1, 3 and 5. A last name
    // without a value is not read, and an unknown pair is skipped.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--resources"))
            resources = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--state-pictures"))
            states = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--style-sheet"))
            styleSheet = args.at(i + 1);
    }
    if (resources.isEmpty() || states.isEmpty() || styleSheet.isEmpty()) {
        std::fprintf(stderr, "usage: qv_skingen --resources <dir> --state-pictures <dir> "
                             "--style-sheet <file>\n");
        return 2;
    }
    const SkinCatalog skin = SkinCatalog::resources();
    // Each call starts its own set of names, so a name has to be unique only within one catalog.
    if (!writeAll(resources, skin) || !writeAll(states, SkinCatalog::statePictures()))
        return 1;
    if (!writeResourceFile(resources, skin, styleSheet)) {
        std::fprintf(stderr, "qv_skingen: cannot write the resource file\n");
        return 1;
    }
    return 0;
}
