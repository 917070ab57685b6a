import QtQuick
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// The app-wide listeners of encryption: incoming verification requests of
// the account's other devices, and the post-login encryption gate. They draw
// nothing but their dialogs, above the root navigator's pages.
Item {
    id: listeners

    // The root navigator, once it exists.
    property Item navigator: null

    VerificationListener {
        id: verificationListener
        objectName: "verificationListener"
        navigatorReady: listeners.navigator !== null
        onDialogRequested: controller => incomingDialog.createObject(listeners, { controller: controller, snackBarContext: listeners }).open()
    }

    EncryptionSetupGateListener {
        id: gateListener
        objectName: "encryptionSetupGateListener"
        navigatorReady: listeners.navigator !== null
        active: AppRoot.encryptionGateEnabled
        onPromptRequested: kind => gateDialog.ask(kind)
        onNavigationRequested: location => AppRouter.push(location)
    }

    EncryptionGateDialog {
        id: gateDialog
        onAnswered: choice => gateListener.answerPrompt(choice)
    }

    Component {
        id: incomingDialog
        IncomingVerificationDialog {}
    }
}
