/*
 * Puts two blocking questions to the user, one for a file or folder to open and one for a name to
 * save to. Each goes first to its hook, and a Qt dialog is built only when none is installed. Both
 * routes return the same bool and fill the same out pointers, which the Qt routes write only after
 * a choice was made.
 */
#include "platform/kit/ZafFileDialog.h"

#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowObject.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace {
ZafFileDialog::DialogHook dialogHook;

// Constructed at the first call, so the hook exists however early a caller sets or asks for it.
ZafFileDialog::SaveHook& Hook() {
    static ZafFileDialog::SaveHook hook;
    return hook;
}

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
    // Qt's static calls return a null string on cancel, so an empty name is the only sign of it.
    if (name.isEmpty())
        return false;
    *chosen = name.toStdString();
    return true;
}

void ZafFileDialog::SetDialogHook(DialogHook hook) {
    dialogHook = std::move(hook);
}

bool ZafFileDialog::AskSaveName(ZafWindowObject* owner, const std::string& caption,
                                const std::string& suggested,
                                const std::vector<std::string>& filters, std::string* chosen,
                                int32_t* filter) {
    if (Hook())
        return Hook()(caption, suggested, filters, chosen, filter);
    QStringList names;
    for (const std::string& f : filters)
        names.append(QString::fromStdString(f));
    QFileDialog dialog(owner != nullptr ? owner->Peer() : nullptr, QString::fromStdString(caption),
                       QString::fromStdString(suggested));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(names);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *chosen = dialog.selectedFiles().first().toStdString();
    *filter = static_cast<int32_t>(names.indexOf(dialog.selectedNameFilter()));
    // indexOf gives -1 when the selected filter is not in the list, as with an empty filters, so
    // the caller then gets 0. Of two equal filters the first one's index is reported.
    if (*filter < 0)
        *filter = 0;
    return true;
}

void ZafFileDialog::SetSaveDialogHook(SaveHook hook) {
    Hook() = std::move(hook);
}
