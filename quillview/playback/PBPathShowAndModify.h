// The folder dialog of downloads: shows the recording folder of the path settings (the default
// one is made when missing; another missing one is named), lets the operator browse for
// another, and accepts only an absolute folder that exists, offering to make a missing one, and
// that the setting can hold. The folder accepted becomes the recording folder of the path
// settings, so the next download offers it again; a settings file that could not be written is
// said (the folder stays the setting until the program ends).
//
// User-interface thread only.
#pragma once

#include "widgets/CustomDialog.h"

#include <QString>

class QLabel;
class QluLineEdit;
class QluPushButton;

class PBPathShowAndModify : public CustomDialog
{
    Q_OBJECT
public:
    // Reads the stored folder; an empty one (IDCS_BACKUP_PATH_ERROR) or a missing one
    // (IDCS_BACKUP_FOLDER_MISSING_S, naming it) is reported and shown all the same.
    explicit PBPathShowAndModify(QWidget* parent = nullptr);

    QString selectPath() const;
    void setPath(const QString& folder);

    // The stored folder as shown: with a trailing "/" ("" gives "/").
    static QString ShownFolder(const QString& stored);
    static bool IsAcceptedFolder(const QString& folder);
    // Asks for the folder of a download, modally; false when the operator cancels or the
    // folder is not an accepted one.
    static bool AskFolder(QWidget* parent, QString& folder);
    // Whether the folder, ending in "/", fits the recording folder setting.
    static bool FitsSetting(const QString& folder);
    // Stores the folder as the recording folder of the path settings, as the settings page
    // does (ending in "/", through the save path's local settings, every item written); false
    // when it does not fit the setting or the settings file could not be written (the folder
    // is in force all the same). True without such a setting: nothing to keep.
    static bool KeepFolder(const QString& folder);

    QluLineEdit* PathEdit() const { return m_pPathEdit; }
    QluPushButton* OkButton() const { return m_pOkButton; }

public slots:
    void slot_browse();
    void slot_enter();

private:
    QLabel* m_pLabel;
    QluLineEdit* m_pPathEdit;
    QluPushButton* m_pBrowseButton;
    QluPushButton* m_pOkButton;
    QluPushButton* m_pCancelButton;
};
