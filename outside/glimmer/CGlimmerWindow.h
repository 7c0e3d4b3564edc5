// The start-up screen: a small frameless window in the middle of the screen that shows the
// last line it was given. The line "quit" asks for the end instead (quitRequested).
#pragma once

#include <QWidget>

class QLabel;

class CGlimmerWindow : public QWidget
{
    Q_OBJECT
public:
    static const char* const QUIT_LINE;

    explicit CGlimmerWindow(QWidget* parent = nullptr);

    QString GetText() const;

public slots:
    void showLine(const QString& line);

signals:
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pText;
};
