// Runs the LAN search dialog (offscreen) inside a network namespace for the end-to-end test.
// After every notice the dialog has handled it prints
//   notice <status> <mac> <node type> rows=<address> <port> <mac>;...
// in list order. Commands on standard input: "pick" selects the first row and presses OK,
// then prints "chosen <address> <port> <node type> <mac> result=<dialog result>"; the end of
// the input ends the program.
#include "device/DeviceSearchOnLiveDlg.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

QString Rows(VistaTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        rows << row->text(0) + " " + row->text(1) + " " + row->text(2);
    }
    return rows.join(";");
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end: what the platform plugin holds stays reachable.
    static QApplication* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false); // the chosen dialog hides; the search goes on
    auto* dialog = new DeviceSearchOnLiveDlg;
    auto* list = dialog->findChild<VistaTreeWidget*>(QStringLiteral("deviceList"));
    dialog->show();
    // Connected after the dialog's own slot, so the list already shows the notice's effect.
    QObject::connect(dialog, &DeviceSearchOnLiveDlg::sig_recvOnlineDeviceInfo, dialog,
                     [list](_DEVICE_ONLIVE_INFO_ info, int status, unsigned int) {
                         Print(QStringLiteral("notice %1 %2 %3 rows=%4")
                                   .arg(status)
                                   .arg(info.strMac)
                                   .arg(info.dwNodeType)
                                   .arg(Rows(list)));
                     },
                     Qt::QueuedConnection);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&](int) {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0) {
            input.setEnabled(false);
            delete dialog;
            app->quit();
            return;
        }
        pending.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "pick" && dialog->isVisible()) {
                list->setCurrentItem(list->topLevelItem(0));
                QTest::mouseClick(dialog->findChild<QluPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
                _DEVICE_ONLIVE_INFO_ chosen;
                dialog->GetCurDevInfo(chosen);
                Print(QStringLiteral("chosen %1 %2 %3 %4 result=%5")
                          .arg(chosen.strIP)
                          .arg(chosen.dwPort)
                          .arg(chosen.dwNodeType)
                          .arg(chosen.strMac)
                          .arg(dialog->result()));
            }
        }
    });
    Print(QStringLiteral("ready"));
    return app->exec();
}
