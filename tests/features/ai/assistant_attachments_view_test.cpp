// The assistant's attachment sheet, the pending area and the picture
// request, with files picked through a scripted file dialog.
#include "tests/features/ai/assistant_scene_fixture.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/view_shots.h"

#include <QFile>
#include <QTemporaryDir>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// Adds scripted file picking to the assistant scene. A test sets the answer of files_ through
// pickVia(), and the sheet's entries then behave as if the user had chosen that file.
class AssistantAttachmentsViewTest : public AssistantSceneFixture {
protected:
    void SetUp() override
    {
        // The base scene is set up first. The picker is set through a static function, so it is
        // not tied to one controller and has to be taken back by hand.
        AssistantSceneFixture::SetUp();
        AiAssistantController::setFilePicker(&files_);
    }
    void TearDown() override
    {
        // The picker is cleared while files_ still exists, so no pointer to a destroyed selector
        // is left for a later test.
        AiAssistantController::setFilePicker(nullptr);
        AssistantSceneFixture::TearDown();
    }
    // Writes a file into the temporary directory and returns its full path. The file closes when
    // the function returns, so its bytes are on disk before anything reads them.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Through the sheet, as the user goes.
    void pickVia(const QString& entry, const QString& path = {})
    {
        // The answer is set before the entry is clicked, because the dialog may be asked at once.
        // Without a path it is an empty list, for entries that pick no file.
        files_.answer = path.isEmpty() ? QStringList() : QStringList{path};
        click(u"aiAttachButton"_s);
        // Waiting for the sheet to be fully open, and afterwards to be hidden, keeps the clicks
        // off a moving sheet and lets pickVia() be called several times in a row.
        ASSERT_TRUE(waitFor([&] { return child(u"aiAttachmentSheet"_s)->property("opened").toBool(); }));
        click(u"aiAttach_"_s + entry);
        ASSERT_TRUE(waitFor([&] { return !child(u"aiAttachmentSheet"_s)->property("visible").toBool(); }));
    }
    AiPendingAttachments& pending() { return *controller_->pending(); }

    chat::ScriptedFileSelector files_;
    QTemporaryDir dir_;
};

TEST_F(AssistantAttachmentsViewTest, TheCameraEntrySaysThisMachineHasNoCamera)
{
    pickVia(u"camera"_s);
    EXPECT_EQ(snackTexts(), QStringList{u"Lỗi chọn ảnh: "_s + AiAssistantController::kNoCameraText});
    EXPECT_TRUE(pending().empty());
}

TEST_F(AssistantAttachmentsViewTest, PickedFilesBecomeChipsOfTheirKindOrTheUnreadableNotice)
{
    QFile pdf(QStringLiteral(AI_FIXTURE_DIR "/note.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    pickVia(u"file"_s, write(u"note.pdf"_s, pdf.readAll()));
    // The length is given because the header contains zero bytes: without it the array would end
    // at the first one.
    pickVia(u"file"_s, write(u"ghi âm.mp3"_s, QByteArray("ID3\x03\x00\x00\x00", 7) + QByteArray(64, 'a')));
    pickVia(u"file"_s, QStringLiteral(AI_FIXTURE_DIR "/report.docx"));
    // The old .doc format is not among the supported ones, so this file must add no chip and bring
    // the notice instead.
    pickVia(u"file"_s, write(u"cũ.doc"_s, "\xD0\xCF\x11\xE0"));

    // Files and documents are kept in separate lists: the PDF and the audio go along as files, the
    // Word document by its text. The only message is the one for the refused file.
    EXPECT_EQ(pending().fileNames(), QStringList({u"note.pdf"_s, u"ghi âm.mp3"_s}));
    EXPECT_EQ(pending().documentNames(), QStringList{u"report.docx"_s});
    EXPECT_EQ(snackTexts(), QStringList{u"Không đọc được \"cũ.doc\". Hỗ trợ PDF, Word (.docx), Excel (.xlsx) và tệp "
                                        u"văn bản; tối đa 20 MB."_s});
    QStringList icons;
    QQuickItem* row = shown(u"aiPendingFiles"_s);
    ASSERT_NE(row, nullptr);
    // The row may have children that are not chips, so those without an icon are passed over.
    // Files come before documents in the row.
    for (QQuickItem* chip : row->childItems())
        if (QQuickItem* icon = testing::findItem(chip, u"aiPendingChipIcon"_s))
            icons.append(icon->property("name").toString());
    EXPECT_EQ(icons, QStringList({u"insert_drive_file"_s, u"music_note"_s, u"text_snippet"_s}));
    testing::saveViewShot(view_.window(), u"ai_assistant_pending_files"_s);

    // A send takes them all along: the PDF as a file, the document as text.
    QMetaObject::invokeMethod(screen_, "hideCurrent");
    standIn().answer({{{"pieces", {"Đã đọc"}}}});
    type(u"Tóm tắt"_s);
    click(u"ai_send_button"_s);
    // Entry 0 is the question and entry 1 the answer. value(1) gives an empty string while the
    // list is still too short, so polling cannot read out of range.
    ASSERT_TRUE(waitFor([&] { return recordContents().value(1) == u"Đã đọc"_s; }))
        << recordContents().join(u" | "_s).toStdString();
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(shown(u"aiPendingFiles"_s), nullptr);
    const ChatMessage sent = controller_->messages()->messages().first();
    // attachmentNames lists all three for display, while fileNames has just the two sent as files.
    // The document's name appears in fileContext, ahead of or among its text.
    EXPECT_EQ(sent.attachmentNames, QStringList({u"note.pdf"_s, u"ghi âm.mp3"_s, u"report.docx"_s}));
    EXPECT_EQ(sent.fileNames, QStringList({u"note.pdf"_s, u"ghi âm.mp3"_s}));
    ASSERT_TRUE(sent.fileContext.has_value());
    EXPECT_TRUE(sent.fileContext->contains(u"report.docx"_s));
    EXPECT_EQ(testing::countShownItems(shown(u"aiMessageRow0"_s), u"aiUserFileChip"_s), 3);
}

TEST_F(AssistantAttachmentsViewTest, PendingPicturesShowTheirCaptionLoseOneAndGoWithAQuickAction)
{
    // Each picture is made with a different number, the code of its name's first letter (97, 98
    // and 99), so that the encoded pictures can be told apart below.
    for (const QString& name : {u"a.png"_s, u"b.png"_s, u"c.png"_s})
        pickVia(u"gallery"_s, write(name, noisyPng(name.front().unicode())));
    EXPECT_EQ(shown(u"aiInputField"_s)->property("placeholderText").toString(), u"Yêu cầu AI xử lý ảnh này..."_s);
    EXPECT_EQ(shown(u"aiPendingCaption"_s)->property("text").toString(),
              u"Đã đính kèm 3 hình ảnh (Chọn tác vụ AI nhanh):"_s);
    testing::saveViewShot(view_.window(), u"ai_assistant_pending_pictures"_s);
    // Removing index 1 must leave entries 0 and 2 in both the name list and the picture list. If
    // the two got out of step, a picture would carry another one's name.
    const QStringList before = pending().images();
    click(u"aiRemovePendingImage"_s, shown(u"aiPendingImage1"_s));
    EXPECT_EQ(pending().imageNames(), QStringList({u"a.png"_s, u"c.png"_s}));
    EXPECT_EQ(pending().images(), QStringList({before.at(0), before.at(2)}));
    EXPECT_EQ(shown(u"aiPendingCaption"_s)->property("text").toString(),
              u"Đã đính kèm 2 hình ảnh (Chọn tác vụ AI nhanh):"_s);
    // Sent as picked: a JPEG.
    EXPECT_TRUE(QByteArray::fromBase64(before.at(0).toLatin1()).startsWith("\xFF\xD8"));

    standIn().answer({{{"pieces", {"Có chữ"}}}});
    // This draft is not part of what gets sent: a quick action sends its own prompt with the
    // pictures and leaves the field as it was.
    type(u"giữ lại"_s);
    click(u"aiQuickAction2"_s);
    ASSERT_TRUE(waitFor([&] { return recordContents().value(1) == u"Có chữ"_s; }));
    const ChatMessage sent = controller_->messages()->messages().first();
    EXPECT_EQ(sent.content, u"Hãy nhận diện và trích xuất toàn bộ các đoạn văn bản có trong bức ảnh này."_s);
    EXPECT_EQ(sent.images, QStringList({before.at(0), before.at(2)}));
    EXPECT_EQ(field()->property("text").toString(), u"giữ lại"_s);
    EXPECT_EQ(shown(u"aiPendingImages"_s), nullptr);
    EXPECT_EQ(testing::countShownItems(shown(u"aiMessageRow0"_s), u"aiUserImage"_s), 2);
    // The pictures travel inside the request body as data addresses, with the type of the
    // converted JPEG rather than of the PNG that was picked.
    const std::string request = standIn().requests().last().body.toStdString();
    EXPECT_NE(request.find("data:image/jpeg;base64,"), std::string::npos);
}

TEST_F(AssistantAttachmentsViewTest, ThePictureRequestSendsTheTrimmedDescriptionOrStaysOpen)
{
    // The draft is typed before the dialog opens, so the check near the end can show that a
    // picture request leaves it alone.
    field()->setProperty("text", u"gõ dở"_s);
    pickVia(u"generate"_s);
    QObject* dialog = child(u"aiGenerateImageDialog"_s);
    ASSERT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
    QQuickItem* description = shown(u"aiImageDescription"_s);
    ASSERT_NE(description, nullptr);
    // Spaces alone count as no description: the dialog stays open and nothing is recorded.
    description->setProperty("text", u"   "_s);
    click(u"aiImageDraw"_s);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_TRUE(recordContents().isEmpty());

    standIn().answer({{{"text", noisyPng(3).toBase64().toStdString()}}});
    description->setProperty("text", u"  một con mèo  "_s);
    click(u"aiImageDraw"_s);
    ASSERT_TRUE(waitFor([&] { return shown(u"aiAnswerImage"_s) != nullptr; }));
    EXPECT_FALSE(dialog->property("visible").toBool());
    // The request enters the conversation as "/image " and the trimmed description, though it was
    // typed in a dialog and not in the input field.
    EXPECT_EQ(recordContents().first(), u"/image một con mèo"_s);
    EXPECT_EQ(field()->property("text").toString(), u"gõ dở"_s);
    EXPECT_TRUE(standIn().requests().last().path.endsWith(u"/images/generations"_s));

    click(u"aiAnswerImage"_s);
    QObject* viewer = child(u"aiImageDialog"_s);
    ASSERT_TRUE(waitFor([&] { return viewer->property("opened").toBool(); }));
    // The viewer gets the picture as a data address, so opening it needs no file or further
    // request.
    EXPECT_TRUE(viewer->property("source").toString().startsWith(u"data:image/png;base64,"_s));
    click(u"aiImageDialogClose"_s);
    EXPECT_TRUE(waitFor([&] { return !viewer->property("visible").toBool(); }));
}

} // namespace
} // namespace tessaly::features::ai
