#pragma once

#include "tallyport/platform/sys/Shell.h"

#include <QString>

namespace tp {

// The maker's contact lines the about box shows; configuration of the suite,
// set by the host program.
struct TMakerContact {
    QString CompanyName;
    QString Phone;
    QString Address;
    QString WebAddress;
    QString Email;
    // The web page of remote support, for workstations without TeamViewer.
    QString RemoteSupportPage;
};
TMakerContact &MakerContact();

// The browser's program file in the default icon value of the http class:
// every "-nohome" and every double quote taken out, and a closing icon index
// ("," and one digit) cut off.
QString BrowserFromIconValue(const QString &value);
// The program of TeamViewer's registered open command: the quoted program
// path when the command starts with one, else the text up to
// "TeamViewer.exe" in quotes; a command without quotes as it stands (first
// 300 characters, trimmed).
QString RemoteSupportCommand(const QString &value);

// What the about box's links do; each tells why when it could not. A
// registered program is started only when its file is there; otherwise the
// desktop's opener opens the address. An empty address starts nothing.
class TAboutLinks {
public:
    TAboutLinks() = delete;

    // The browser registered for http (HKEY_CLASSES_ROOT "\http\defaulticon").
    static QString RegisteredBrowser();
    // TeamViewer's registered open command (HKEY_LOCAL_MACHINE).
    static QString RegisteredRemoteSupport();
    // The address in the registered browser.
    static TShellResult OpenWebPage(const QString &address);
    // A new mail to the address.
    static TShellResult OpenMail(const QString &address);
    // The address as the desktop opens it.
    static TShellResult OpenAddress(const QString &address);
    // Shows why a link could not be opened; a success shows nothing.
    static void Report(const TShellResult &result);
    // TeamViewer, or the remote-support page when it is not installed.
    static TShellResult StartRemoteSupport();
};

} // namespace tp
