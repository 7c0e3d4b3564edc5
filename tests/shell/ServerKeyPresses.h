// Counts the key presses the X server gives the program while it lives, as the toolkit reads
// them, before it decides where each goes or drops it: once the count has come, the toolkit has
// the keys and handles them in the next pass of its loop.
#pragma once

#include <QAbstractNativeEventFilter>

class ServerKeyPresses : public QAbstractNativeEventFilter
{
public:
    ServerKeyPresses();
    ~ServerKeyPresses() override;
    ServerKeyPresses(const ServerKeyPresses&) = delete;
    ServerKeyPresses& operator=(const ServerKeyPresses&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, long* result) override;

    int presses = 0;
};
