// A 43 x 36 picture button of the video panes' tool bar (VideoToolbar). Its picture is a strip
// of four 43-pixel frames: hover, selected or pressed, normal, disabled. Buttons of one group
// (group not 0) are mutually exclusive through the tool bar: a press selects the button before
// its click is reported. An ungrouped button is never selected.
//
// id and value are the caller's: the tool bar finds buttons by id, and the split buttons of
// the playback panes carry their cell count as value.
#pragma once

#include "QluButton.h"

class ToolbarButton : public QluButton
{
    Q_OBJECT
public:
    ToolbarButton(const QString& image, int id, int group, int value, QWidget* parent = nullptr);

    int id() const { return m_nID; }
    int group() const { return m_nGroup; }
    int value() const { return m_nValue; }
    bool isSelected() const { return m_bSelected; }
    QString image() const { return m_strImage; }

    // Selects or deselects a grouped button (shown selected even when disabled); nothing for
    // an ungrouped one.
    void setSelect(bool on);

    // One-frame looks; each replaces the button's style sheet.
    void onNormal();
    void onHover();
    void onSelect();
    void onDisabled();

signals:
    // At every mouse press, before the press is handled.
    void sig_pressed(ToolbarButton* self);
    void sig_clicked(ToolbarButton* self);

public slots:
    void slot_clicked(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showFrame(const char* cuts);
    bool keepsLook() const;

    QString m_strImage;
    bool m_bSelected;
    int m_nID;
    int m_nGroup;
    int m_nValue;
};
