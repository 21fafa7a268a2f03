#include "platform/kit/ZafFileDialog.h"

#include "platform/kit/ZafWindow.h"

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include <utility>

namespace {
ZafFileDialog::DialogHook dialogHook;
} // namespace

bool ZafFileDialog::AskOpen(ZafWindow* owner, ZafFileChoice what, const char* caption,
                            const std::string& startFolder, const char* filter,
                            std::string* chosen) {
    if (dialogHook)
        return dialogHook(what, startFolder, chosen);
    QWidget* parent = owner != nullptr ? owner->Peer() : nullptr;
    const QString title = QString::fromUtf8(caption != nullptr ? caption : "");
    const QString start = QString::fromStdString(startFolder);
    // The static calls leave the choice of dialog to Qt, which uses the desktop's own where the
    // platform has one.
    QString name;
    if (what == ZafFileChoice::Folder) {
        name = QFileDialog::getExistingDirectory(parent, title, start);
    } else {
        name = QFileDialog::getOpenFileName(parent, title, start,
                                            QString::fromUtf8(filter != nullptr ? filter : ""));
    }
    if (name.isEmpty())
        return false;
    *chosen = name.toStdString();
    return true;
}

void ZafFileDialog::SetDialogHook(DialogHook hook) {
    dialogHook = std::move(hook);
}
