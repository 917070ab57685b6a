/*
 * Drives the appearance page by clicks and drags, then checks three places: the items on screen,
 * the live record, and a freshly built notifier or store that stands for the next start. The
 * fixture installs a registry holding a scripted file selector, so a test sets files_->answer
 * before it presses the pick button. Work that finishes later, such as encoding a picture or
 * loading the preview, is awaited with until or waitForSnack, while plain taps are checked
 * straight after press. FolderWrites and photoJpeg serve the drag test, which measures how much
 * reaches the disk.
 */
#include "core/theme/accent_color_matcher.h"
#include "features/settings/logic/appearance_settings_controller.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/settings/appearance_scene.h"
#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <sys/stat.h>

namespace tessaly::testing {
namespace {

using features::settings::AppearanceSettingsController;

class AppearanceScreenTest : public AppearanceScene {
protected:
    void SetUp() override
    {
        AppearanceScene::SetUp();
        auto selector = std::make_unique<features::chat::ScriptedFileSelector>();
        // The registry takes ownership on the next line, so the plain pointer has to be taken
        // first. It stays usable as long as registry_ keeps the plugin.
        files_ = selector.get();
        registry_.registerPlugin(std::move(selector));
        plugins::PluginRegistry::install(&registry_);
    }
    void TearDown() override
    {
        AppearanceScene::TearDown();
        // The installed pointer refers to a member of this fixture, so it is cleared before the
        // member is destroyed. The scene goes first, while the registry is still installed.
        plugins::PluginRegistry::install(nullptr);
    }

    void showScreen() { showPage(QStringLiteral("AppearanceSettingsScreen")); }
    static QString pictureBase64() { return QString::fromLatin1(pngBytes(QSize(40, 60), Qt::darkCyan).toBase64()); }
    bool shownItem(const QString& name) { return shown(item(name)); }
    // Where a slider's handle sits on screen, the slider brought into view.
    QPoint handleOf(const QString& slider)
    {
        // Scrolling moves the handle, so its scene position is worked out only afterwards. A point
        // taken earlier would miss it.
        bringIntoView(item(slider));
        QQuickItem* handle = item(slider)->property("handle").value<QQuickItem*>();
        return handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    }
    // Goes through a store opened for this one read, not through the notifier under test. A
    // missing key and a stored empty string both come back as an empty string.
    QString stored(const char* key) { return platform::PreferencesStore(prefs_.path()).getString(QString::fromLatin1(key)).value_or(QString()); }
    // A tile counts as chosen only when its check mark is visible and its title is bold, so a
    // false result means that at least one of the two signs is absent.
    bool chosen(const QString& tile) { return shown(find(QStringLiteral("choiceCheck"), item(tile)))
                                             && find(QStringLiteral("choiceTitle"), item(tile))->property("font").value<QFont>().bold(); }

    // A picture file in the test's folder.
    QString pictureFile(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x99, 0xCC));
        const QString path = folder_.filePath(name);
        // A failed save is reported here but does not stop the test, and the path is returned all
        // the same.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    plugins::PluginRegistry registry_;
    features::chat::ScriptedFileSelector* files_ = nullptr;
    QTemporaryDir folder_;
};

TEST_F(AppearanceScreenTest, TheDefaultRecordShowsItsChoicesAndLabels)
{
    showScreen();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Giao diện & Font chữ"));
    EXPECT_EQ(text(QStringLiteral("sizeLabel")), QStringLiteral("Vừa (100%)"));
    EXPECT_EQ(text(QStringLiteral("previewFontLine")), record().currentFontOption().label + QStringLiteral(" • Vừa (100%)"));
    // Dark until a stored mode says otherwise.
    EXPECT_TRUE(chosen(QStringLiteral("modeDark")));
    EXPECT_FALSE(chosen(QStringLiteral("modeLight")));
    EXPECT_TRUE(chosen(QStringLiteral("font_system")));
    EXPECT_TRUE(shown(find(QStringLiteral("wallpaperCheck"), item(QStringLiteral("wallpaper_default")))));
    EXPECT_FALSE(shown(find(QStringLiteral("wallpaperCheck"), item(QStringLiteral("wallpaper_sky")))));
    EXPECT_TRUE(item(QStringLiteral("bubble_16"))->property("selected").toBool());
    EXPECT_FALSE(shownItem(QStringLiteral("useWallpaperPresets")));
    EXPECT_TRUE(shownItem(QStringLiteral("pickWallpaperButton")));
    EXPECT_EQ(text(QStringLiteral("customWallpaperLine")),
              QStringLiteral("Tải lên hình ảnh tùy ý từ thư viện làm hình nền khung chat"));
    EXPECT_EQ(item(QStringLiteral("themeStoreCard"))->property("subtitle").toString(),
              QStringLiteral("Đã áp dụng: ") + presets().value().nameVi);
}

TEST_F(AppearanceScreenTest, ValuesOutsideTheOffersSelectNothing)
{
    // None of the three values matches a tile: the family is not listed, and radius 12 lies
    // between the offered 8 and 16. The size label still has to name a step, and 1.16 reads as the
    // 120% one.
    awaitTask(appearance().update({.fontFamily = QStringLiteral("Comic"), .fontSizeScale = 1.16, .bubbleRadius = 12}));
    showScreen();
    for (const char* family : {"font_system", "font_Inter", "font_Nunito"})
        EXPECT_FALSE(chosen(QString::fromLatin1(family))) << family;
    for (const char* bubble : {"bubble_8", "bubble_16", "bubble_22"})
        EXPECT_FALSE(item(QString::fromLatin1(bubble))->property("selected").toBool()) << bubble;
    EXPECT_EQ(text(QStringLiteral("sizeLabel")), QStringLiteral("Rất lớn (120%)"));
}

// One control to tap and a predicate for the record afterwards. The predicate runs twice, on the
// live record and on one loaded by a new notifier, so it must depend on nothing but its argument.
struct TapCase {
    const char* control;
    std::function<bool(const core::AppearanceSettings&)> holds;
};

class AppearanceTapTest : public AppearanceScreenTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(AppearanceTapTest, ATapChangesTheRecordAtOnce)
{
    showScreen();
    press(QString::fromLatin1(GetParam().control));
    // There is no wait between the press and this check, so the record must already have changed
    // when press returns.
    EXPECT_TRUE(GetParam().holds(record()));
    // Written for the next start too.
    EXPECT_TRUE(GetParam().holds(core::AppearanceSettingsNotifier().value()));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AppearanceTapTest,
    ::testing::Values(TapCase{"font_Nunito", [](const auto& s) { return s.fontFamily == QStringLiteral("Nunito"); }},
                      TapCase{"accent_3", [](const auto& s) { return s.accentColorIndex == 3; }},
                      TapCase{"wallpaper_lavender",
                              [](const auto& s) { return s.chatWallpaperId == QStringLiteral("lavender"); }},
                      TapCase{"bubble_22", [](const auto& s) { return s.bubbleRadius == 22.0; }},
                      TapCase{"bubble_8", [](const auto& s) { return s.bubbleRadius == 8.0; }},
                      TapCase{"compactModeSwitch", [](const auto& s) { return s.isCompactMode; }},
                      TapCase{"quickReactionsSwitch", [](const auto& s) { return !s.showQuickReactions; }}));

TEST_F(AppearanceScreenTest, LightOrDarkTakesTheRememberedOrFirstPresetAndItsAccent)
{
    // Takes the second light preset on purpose. If the way back from dark fell to the first light
    // preset instead of the remembered one, the id check below would notice.
    const core::VeskaThemePreset light = core::VeskaThemePreset::lightPresets().at(1);
    awaitTask(presets().setPreset(light));
    showScreen();
    press(QStringLiteral("modeDark"));
    const core::VeskaThemePreset firstDark = core::VeskaThemePreset::darkPresets().first();
    EXPECT_EQ(mode().value(), core::ThemeMode::dark);
    EXPECT_EQ(presets().value().id, firstDark.id);
    // The accent is not stored with the preset in this check: it is expected to be the palette
    // index closest to the preset's primary colour.
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(firstDark.primary));

    // Light again: the light preset chosen before.
    press(QStringLiteral("modeLight"));
    EXPECT_EQ(presets().value().id, light.id);
    EXPECT_EQ(mode().value(), core::ThemeMode::light);

    // The system mode leaves preset and accent alone.
    awaitTask(appearance().setAccentColor(5));
    press(QStringLiteral("modeSystem"));
    EXPECT_EQ(mode().value(), core::ThemeMode::system);
    EXPECT_EQ(presets().value().id, light.id);
    EXPECT_EQ(record().accentColorIndex, 5);
    EXPECT_TRUE(chosen(QStringLiteral("modeSystem")));
}

TEST_F(AppearanceScreenTest, ABrightnessThePresetAlreadyHasOnlyChangesTheMode)
{
    // The catalogue's first preset is light, and nothing is remembered yet.
    ASSERT_FALSE(presets().value().isDark());
    awaitTask(appearance().setAccentColor(4));
    showScreen();
    press(QStringLiteral("modeLight"));
    EXPECT_EQ(mode().value(), core::ThemeMode::light);
    EXPECT_EQ(presets().value().id, core::VeskaThemePreset::allPresets().first().id);
    EXPECT_EQ(record().accentColorIndex, 4);
}

TEST_F(AppearanceScreenTest, TheStripOpensAtTheCurrentPresetAndAppliesATappedOne)
{
    const QList<core::VeskaThemePreset>& all = core::VeskaThemePreset::allPresets();
    // Far enough along that the strip has to scroll to show it. The catalogue must hold at least
    // 16 presets, because index + 1 is tapped further down.
    const int index = 14;
    awaitTask(presets().setPreset(all.at(index)));
    showScreen();
    QQuickItem* strip = item(QStringLiteral("presetStrip"));
    // The strip may reach its position after the page is shown, so the offset is awaited before it
    // is measured.
    ASSERT_TRUE(until([&] { return strip->property("contentX").toReal() > 0; }));
    const qreal width = strip->width();
    const qreal extent = strip->property("contentWidth").toReal() - width;
    // Expects the card centred, with 115 px from card to card and 57.5 as half of that. For a
    // strip 900 px wide, 14 * 115 - 450 + 57.5 gives 1217.5, limited to the range the strip can
    // scroll. originX is subtracted because a list view's content need not start at zero.
    EXPECT_NEAR(strip->property("contentX").toReal() - strip->property("originX").toReal(),
                std::clamp(index * 115 - width / 2 + 57.5, 0.0, extent), 0.5);

    // The right-hand neighbour of the current card. Mode and accent are derived from the preset
    // itself, so the test holds whether it is light or dark.
    const core::VeskaThemePreset& tapped = all.at(index + 1);
    press(QStringLiteral("presetCard_") + tapped.id);
    EXPECT_EQ(presets().value().id, tapped.id);
    EXPECT_EQ(mode().value(), tapped.isDark() ? core::ThemeMode::dark : core::ThemeMode::light);
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(tapped.primary));
}

TEST_F(AppearanceScreenTest, AHugePictureIsStoredBoundedAsJpegAndShownAsTheOwnWallpaper)
{
    showScreen();
    // The answer has to be in place before the press, since the press is what asks the selector
    // for a file.
    files_->answer = {pictureFile(QStringLiteral("huge.png"), QSize(5000, 3000), "PNG")};
    press(QStringLiteral("pickWallpaperButton"));
    ASSERT_TRUE(waitForSnack(QStringLiteral("✅ Đã cập nhật hình nền từ máy của bạn!")));
    EXPECT_EQ(snackBars()->background(), QColor(0xFF22C55E));

    // Read by a new notifier, so the checks on the picture cover what was stored and not what the
    // running one holds in memory.
    const core::AppearanceSettings reloaded = core::AppearanceSettingsNotifier().value();
    EXPECT_EQ(reloaded.chatWallpaperId, QStringLiteral("custom"));
    const std::optional<QByteArray> bytes = reloaded.customWallpaperBytes();
    ASSERT_TRUE(bytes);
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    // The longer side is brought down to 1920 and the ratio kept: 1920 / 5000 = 0.384, and 3000 *
    // 0.384 = 1152.
    EXPECT_EQ(reader.size(), QSize(1920, 1152));

    EXPECT_TRUE(shownItem(QStringLiteral("customWallpaperInUse")));
    EXPECT_TRUE(shownItem(QStringLiteral("useWallpaperPresets")));
    EXPECT_TRUE(shownItem(QStringLiteral("customWallpaperThumbnail")));
    EXPECT_EQ(text(QStringLiteral("opacityValue")), QStringLiteral("85%"));
    EXPECT_EQ(text(QStringLiteral("blurValue")), QStringLiteral("0.0px"));
    // The preview may need a moment to load the picture, so this one is awaited while the labels
    // are read directly.
    EXPECT_TRUE(until([&] { return shownItem(QStringLiteral("previewImage")); }));
    // With an own picture in use, no preset cell may keep its check mark.
    for (const auto& preset : core::availableWallpapers())
        EXPECT_FALSE(shown(find(QStringLiteral("wallpaperCheck"), item(QStringLiteral("wallpaper_") + preset.id))));
}

TEST_F(AppearanceScreenTest, APictureStillLandsWhenTheScreenClosesWhileItIsEncoded)
{
    showScreen();
    files_->answer = {pictureFile(QStringLiteral("huge.png"), QSize(5000, 3000), "PNG")};
    press(QStringLiteral("pickWallpaperButton"));
    // The page is destroyed right after the tap, without waiting for the snack bar. The pointer is
    // cleared so that nothing reaches the deleted scene through it, and from here on only the
    // record is consulted, because there are no items left to look up.
    delete scene_;
    scene_ = nullptr;
    ASSERT_TRUE(until([&] { return record().hasCustomWallpaper(); }));
    EXPECT_EQ(core::AppearanceSettingsNotifier().value().chatWallpaperId, QStringLiteral("custom"));
}

TEST_F(AppearanceScreenTest, ASmallPictureKeepsItsSizeButBecomesJpeg)
{
    // Calls the converter directly. 640 x 480 is below the bound, so the size must come back
    // unchanged while PNG still turns into JPEG.
    const QByteArray jpeg = AppearanceSettingsController::wallpaperJpeg(pngBytes(QSize(640, 480), Qt::red));
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(640, 480));
}

// Takes three failures in turn: a file that is no picture, a path that does not exist, and no
// selector at all. Each must give a message and leave the record without a custom picture.
TEST_F(AppearanceScreenTest, PickingErrorsAreShownAndLeaveTheSettings)
{
    showScreen();
    const QString notPicture = folder_.filePath(QStringLiteral("notes.png"));
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    // Closing flushes the text to disk, so the page reads the full content and not an empty file.
    file.close();
    files_->answer = {notPicture};
    press(QStringLiteral("pickWallpaperButton"));
    ASSERT_TRUE(until([&] { return snackBars()->message().startsWith(QStringLiteral("Lỗi chọn ảnh: ")); }));
    // The reason after the prefix is not pinned down, but there must be one.
    EXPECT_GT(snackBars()->message().size(), QStringLiteral("Lỗi chọn ảnh: ").size());
    EXPECT_TRUE(snackBars()->error());
    EXPECT_FALSE(record().hasCustomWallpaper());
    snackBars()->hideCurrent();

    files_->answer = {folder_.filePath(QStringLiteral("gone.jpg"))};
    press(QStringLiteral("pickWallpaperButton"));
    ASSERT_TRUE(waitForSnack(QStringLiteral("Lỗi chọn ảnh: Không mở được tệp.")));
    snackBars()->hideCurrent();

    // Uninstalls the registry while the page is open, which also shows that the page looks for the
    // selector at the time of the press. TearDown clears the pointer again, to no further effect.
    plugins::PluginRegistry::install(nullptr);
    press(QStringLiteral("pickWallpaperButton"));
    ASSERT_TRUE(waitForSnack(QStringLiteral("Lỗi chọn ảnh: Máy này không có hộp chọn tệp.")));
    EXPECT_FALSE(record().hasCustomWallpaper());
    // After all three attempts the preferences must not name a picture file either.
    EXPECT_FALSE(platform::PreferencesStore(prefs_.path()).contains(QStringLiteral("app_custom_wallpaper_file")));
}

TEST_F(AppearanceScreenTest, CancellingThePickerShowsNothing)
{
    showScreen();
    files_->answer = {};
    press(QStringLiteral("pickWallpaperButton"));
    settle();
    // Proves that the dialog was really asked for once. Without it, a press that missed the button
    // would pass the two checks below.
    EXPECT_EQ(files_->titles.size(), 1);
    EXPECT_FALSE(snackBars()->showing());
    EXPECT_FALSE(record().hasCustomWallpaper());
}

TEST_F(AppearanceScreenTest, TheOwnPictureGoesByPresetOrByTheDeleteButton)
{
    // Another preset is set before the picture so that the result can be told apart: giving up the
    // picture leads to the default wallpaper, not back to mint.
    awaitTask(appearance().setChatWallpaper(QStringLiteral("mint")));
    awaitTask(appearance().setCustomWallpaperBase64(pictureBase64()));
    showScreen();
    EXPECT_TRUE(until([&] { return shownItem(QStringLiteral("previewImage")); }));
    EXPECT_FALSE(shownItem(QStringLiteral("previewFill")));
    press(QStringLiteral("useWallpaperPresets"));
    EXPECT_EQ(record().chatWallpaperId, QStringLiteral("default"));
    EXPECT_FALSE(record().hasCustomWallpaper());
    // Switching to the presets is silent, whereas the delete button below announces itself.
    EXPECT_FALSE(snackBars()->showing());

    awaitTask(appearance().setCustomWallpaperBase64(pictureBase64()));
    // Lets the page catch up with the new picture before its delete button is looked up.
    settle();
    press(QStringLiteral("removeWallpaperButton"));
    ASSERT_TRUE(waitForSnack(QStringLiteral("Đã gỡ hình nền tùy chỉnh")));
    EXPECT_FALSE(record().hasCustomWallpaper());
    EXPECT_EQ(core::AppearanceSettingsNotifier().value().chatWallpaperId, QStringLiteral("default"));

    // A preset cell replaces a picture as well.
    awaitTask(appearance().setCustomWallpaperBase64(pictureBase64()));
    settle();
    press(QStringLiteral("wallpaper_sky"));
    EXPECT_FALSE(record().hasCustomWallpaper());
    EXPECT_EQ(record().chatWallpaperId, QStringLiteral("sky"));
}

// The files of a folder written since the last look: each one replaced or
// changed counts once, with its new size.
class FolderWrites {
public:
    // Takes the baseline: files already in the folder are noted but not counted.
    explicit FolderWrites(QString folder) : folder_(std::move(folder)) { look(); }

    // Sees changes only by polling. Several writes to one file between two calls count as one, so
    // a caller has to look often enough for the total to mean something.
    void look()
    {
        for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
            struct stat info {};
            // A file can vanish between the listing and this call, for instance a temporary one
            // that was renamed. It is skipped.
            if (::stat(QFile::encodeName(QDir(folder_).filePath(name)).constData(), &info) != 0)
                continue;
            // The inode changes when a file is replaced by a rename, even at equal size. The
            // nanoseconds reveal a rewrite in place within the same second.
            const Mark mark{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
            const auto seen = marks_.find(name);
            if (seen != marks_.end() && seen->second == mark)
                continue;
            // A known name with a different mark counts as a write, and so does a new name, except
            // during the first look.
            if (seen != marks_.end() || looked_) {
                ++writes_;
                // Adds the whole file size, not the difference: a 200-byte file seen changed twice
                // adds 400.
                bytes_ += info.st_size;
            }
            marks_[name] = mark;
        }
        looked_ = true;
    }
    int writes() const { return writes_; }
    qint64 bytes() const { return bytes_; }

private:
    struct Mark {
        ino_t inode;
        off_t size;
        time_t seconds;
        long nanoseconds;
        bool operator==(const Mark&) const = default;
    };
    QString folder_;
    std::map<QString, Mark> marks_;
    bool looked_ = false;
    int writes_ = 0;
    qint64 bytes_ = 0;
};

// A photo-sized picture that does not compress away.
QByteArray photoJpeg()
{
    QImage image(QSize(1600, 1000), QImage::Format_RGB32);
    // The fixed seed makes the same picture on each run, so its size does not vary between runs.
    // The noise is what keeps the JPEG large.
    QRandomGenerator noise(89);
    // qRgb keeps the low eight bits of each channel. Red reaches 228 + 39 = 267 at the right edge
    // and wraps to 11, which only adds detail.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x / 7 + int(noise.bounded(40)), y / 4, (x + y) / 11 + int(noise.bounded(40))));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // BMP loses nothing, so the JPEG step in wallpaperJpeg is the only lossy one.
    image.save(&buffer, "BMP");
    return AppearanceSettingsController::wallpaperJpeg(bytes);
}

TEST_F(AppearanceScreenTest, DraggingASliderWritesThePreferencesOnceAndNeverThePicture)
{
    const QByteArray picture = photoJpeg();
    // Larger than all a drag may write: one copy of it fails the test.
    const qint64 ceiling = 64 * 1024;
    ASSERT_GT(picture.size(), ceiling);
    awaitTask(appearance().setCustomWallpaperBase64(QString::fromLatin1(picture.toBase64())));
    showScreen();
    const QPoint start = handleOf(QStringLiteral("opacitySlider"));

    // Created after the picture has been stored and the page shown, so those writes belong to the
    // baseline and only the drag is counted.
    FolderWrites writes(QFileInfo(prefs_.path()).absolutePath());
    QSet<double> opacities;
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, start);
    // Fifty moves of 6 px to the left make 300 px, the point where the button is released. Events
    // are processed and the folder is looked at after each move, so a write made in the middle of
    // the drag is caught.
    for (int step = 1; step <= 50; ++step) {
        QTest::mouseMove(&view_.window(), start - QPoint(6 * step, 0));
        QCoreApplication::processEvents();
        opacities.insert(record().customWallpaperOpacity);
        writes.look();
    }
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, start - QPoint(300, 0));
    const double dropped = record().customWallpaperOpacity;
    // Seventeen significant digits are enough to tell any two doubles apart, so the text
    // comparison is exact. The write may follow the release, hence the wait.
    ASSERT_TRUE(until([&] { return stored("app_custom_wallpaper_opacity") == QString::number(dropped, 'g', 17); }));
    // Picks up the write that came after the last move. Leaving it out would lose the one write
    // that is expected.
    writes.look();
    shoot(QStringLiteral("appearance_opacity_dragged"));
    std::cout << "a 50-step drag over a " << picture.size() << "-byte picture wrote " << writes.bytes() << " bytes in "
              << writes.writes() << " writes\n";

    // Each move showed at once.
    EXPECT_GE(opacities.size(), 45);
    // The label rounds to whole percent: 0.437 becomes 43.7 and is shown as 44%.
    EXPECT_EQ(text(QStringLiteral("opacityValue")), QString::number(std::lround(dropped * 100)) + u'%');
    EXPECT_LE(writes.writes(), 2);
    EXPECT_LT(writes.bytes(), ceiling);
    // The picture is still there for the next start.
    EXPECT_EQ(core::AppearanceSettingsNotifier().value().customWallpaperBytes(), picture);
}

TEST_F(AppearanceScreenTest, APageClosedUnderAHeldSliderStillStoresItsValueAndWritesLaterChanges)
{
    awaitTask(appearance().setCustomWallpaperBase64(pictureBase64()));
    showScreen();
    const QPoint start = handleOf(QStringLiteral("blurSlider"));
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(&view_.window(), start + QPoint(20 * step, 0));
    // Taken while the button is still down. It must be above zero, or the stored value could not
    // be told from the 0.0 a fresh record shows.
    const double held = record().customWallpaperBlur;
    ASSERT_GT(held, 0.0);
    // The page goes away in the middle of the drag, so its slider never receives the release sent
    // below.
    delete scene_;
    scene_ = nullptr;
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, start + QPoint(100, 0));
    // Read without waiting: the held value must already be in the store.
    EXPECT_EQ(stored("app_custom_wallpaper_blur"), QString::number(held, 'g', 17));
    // Changes an unrelated setting to show that writing goes on normally, and that nothing put off
    // during the drag still holds writes back.
    awaitTask(appearance().toggleCompactMode());
    EXPECT_EQ(stored("app_compact_mode"), QStringLiteral("true"));
}

TEST_F(AppearanceScreenTest, ABlurredPictureStillFillsThePreview)
{
    awaitTask(appearance().setCustomWallpaperBase64(QString::fromLatin1(pngBytes(QSize(300, 200), Qt::red).toBase64())));
    // Full opacity keeps the background from mixing into the colour measured below.
    awaitTask(appearance().setCustomWallpaperOpacity(1));
    awaitTask(appearance().setCustomWallpaperBlur(6));
    showScreen();
    QQuickItem* preview = item(QStringLiteral("appearancePreview"));
    // Status 1 is Image.Ready in Qt Quick. Grabbing the window before that could catch an empty
    // preview.
    ASSERT_TRUE(until([&] { return item(QStringLiteral("previewImage"))->property("status").toInt() == 1; }));
    settle();
    const QImage shot = view_.window().grabWindow();
    // Samples 8 px above the bottom edge, where a blur that fades out or shrinks the picture would
    // show first. Pure red is 255, 0, 0, and the limits of 200 and 60 allow for slight changes in
    // drawing.
    const QPointF middle = preview->mapToScene(QPointF(preview->width() / 2, preview->height() - 8));
    const QColor drawn = shot.pixelColor(middle.toPoint());
    EXPECT_GT(drawn.red(), 200) << drawn.name().toStdString();
    EXPECT_LT(drawn.green(), 60) << drawn.name().toStdString();
}

} // namespace
} // namespace tessaly::testing
