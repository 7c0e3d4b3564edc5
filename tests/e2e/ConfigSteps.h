// What the operator's configuration steps share: a file dialog answered with a path, the
// channels the live grid's cells show, entries of a check-box tree ticked and a tree entry
// clicked or double-clicked as the mouse does it, and a command to the simulator.
#pragma once

#include "CLivePreviewOPCtrl.h"
#include "CSimAlarmScript.h"
#include "CSimDevice.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMetaObject>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ShellTestSupport.h"

#include <cstdio>
#include <functional>

namespace e2e {

// Answers the next file dialog: the path typed into its name field, then `shown` (a
// screenshot), then accepted as its Save or Open button does (under the test's display the
// dialog keeps that button disabled for a typed path). *asked turns true once it showed.
inline void AnswerFileDialog(const QString& path, bool* asked, const std::function<void()>& shown)
{
    whenDialogShown("QFileDialog", [path, asked, shown](QWidget* dialog) {
        *asked = true;
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(name, Qt::Key_Delete);
            QTest::keyClicks(name, path);
        }
        if (shown)
            shown();
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            dialog->close();
            return;
        }
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        // A dialog that still refuses the name is closed, so the step fails instead of hanging
        // (a bound against hanging only: a loaded machine takes seconds to accept).
        QTimer::singleShot(30000, files, &QWidget::close);
    });
}

// The channel node id each of the first `cells` cells shows, 0 for an empty cell.
inline QList<unsigned int> CellChannels(CLivePreviewOPCtrl* live, int cells)
{
    QList<unsigned int> channels;
    for (int cell = 0; cell < cells; ++cell) {
        CLivePreviewOPCtrl::CLivePreviewIterator it(live, static_cast<short>(cell));
        unsigned int channel = 0;
        if (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            if (!it.IsAttached(pos) || !it.GetChannelID(pos, channel))
                channel = 0;
        }
        channels << channel;
    }
    return channels;
}

// The first entry of the tree, at any depth, whose text in column 0 matches; null when none.
inline QTreeWidgetItem* TreeEntry(QTreeWidget* tree, const QString& text, Qt::MatchFlags match = Qt::MatchExactly)
{
    return tree->findItems(text, match | Qt::MatchRecursive).value(0);
}

// A click on the entry, and a second press when `twice`, as the window system delivers a
// double-click.
inline void ClickEntry(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// A click on the entry's check box; true when it is ticked after.
inline bool Tick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    return item->checkState(0) == Qt::Checked;
}

// A line of the simulator's command language, as its program takes it on standard input; its
// answer is not read.
inline void SimCommand(devsim::CSimDevice* sim, const char* line)
{
    std::FILE* answers = std::tmpfile();
    if (!answers)
        return;
    {
        devsim::CSimAlarmScript script({sim}, answers, nullptr);
        script.Execute(line);
    }
    std::fclose(answers);
}

} // namespace e2e
