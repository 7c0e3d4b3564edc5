// The skin style sheet compiled into the program, and applying it to the application.
#pragma once

#include <QString>

class QApplication;
class QVariant;
class QWidget;

class SkinStyleSheet
{
public:
    static const char* const ResourcePath; // SkinPicture::StyleSheet

    // The style sheet's text: its bytes up to the first zero byte (or all of them) read as
    // 8-bit text. False with the device's error text when the resource does not open.
    static bool read(QString* text, QString* error);
    // Makes the text the application's style sheet. When the resource does not open, writes
    // the error text in double quotes to the debug output and leaves the style sheet alone.
    static bool apply(QApplication* app);
    // Sets a property the sheet selects a look by and polishes the widget and its children
    // again, so that rules on the widget's descendants follow too.
    static void setLook(QWidget* widget, const char* property, const QVariant& value);
};
