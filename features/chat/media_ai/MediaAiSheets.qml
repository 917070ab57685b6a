import QtQuick
import Tessaly.Chat

// The media AI flow's dialogs and sheets for the screen around it.
MediaAiSheetHost {
    id: host

    onConsentRequested: (message) => consentModal.ask(message)
    onActionSheetRequested: (fileName, actions) => actionSheet.ask(fileName, actions)
    onQuestionRequested: questionDialog.ask()
    onResultChanged: if (host.result) resultSheet.open()

    MediaAiConsentModal {
        id: consentModal
        onAnswered: (choice) => host.answerConsent(choice)
    }
    MediaAiActionSheet {
        id: actionSheet
        onAnswered: (action) => host.chooseAction(action)
    }
    MediaAiQuestionDialog {
        id: questionDialog
        onAnswered: (text, submitted) => host.answerQuestion(text, submitted)
    }
    MediaAiResultSheet {
        id: resultSheet
        controller: host.result
    }
}
