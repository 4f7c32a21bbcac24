// The UI toolkit on the null backend: who gets a tap, a drag or the wheel; the fallback
// receiver, the global click event and the ignore-all switch; buttons, sliders and bars; the
// text field with IME composition; anchors and screen scaling; batching; labels and templates.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "counting/AllocationCount.h"
#include "platform/Resources.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Records what the toolkit hands to the receiver of gestures no widget takes.
class Fallback : public UIInteractive {
public:
    std::vector<std::string> log;
    Vec2 lastClickAt{-1.0f};
    int lastTouchCount = -1;
    void OnPress(bool pressed) override { log.push_back(pressed ? "press" : "release"); }
    // The position is read inside the callback, while the event system's current touch is still
    // the one being delivered.
    void OnClick() override {
        log.push_back("click");
        lastClickAt = UIEventSystem::Instance().CurrentTouchPosition();
    }
    // The delta is cut to whole pixels so the log can be compared as text.
    void OnDrag(const Vec2& delta) override {
        log.push_back("drag " + std::to_string(static_cast<int>(delta.x)) + "," +
                      std::to_string(static_cast<int>(delta.y)));
        lastTouchCount = UIEventSystem::Instance().CurrentTouchCount();
    }
    void OnScroll(float delta) override { log.push_back("scroll " + std::to_string(delta)); }
};

class UIToolkit : public ::testing::Test {
protected:
    void SetUp() override {
        // Input, UIEventSystem and Localization are singletons that outlive the engine. Whatever a
        // test leaves in them would reach the next one, hence the resets both here and in
        // TearDown.
        Input::Instance().Reset();
        UIEventSystem::Instance().Reset();
        RegisterUIComponents();
        EngineConfig config;
        config.backend = BackendChoice::Null;
        config.screenWidth = 1280;
        config.screenHeight = 720;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(config);
        root = &UIRoot::Create(engine->Scene());
        // Widgets hang below the UI camera, which gives the paths starting with
        // UIRoot/UICamera/ContentRoot that some tests look up.
        content = &Scene().CreateObject("ContentRoot", &root->UICamera()->Object());
        // The battlefield is outside the UI tree and has no widget, so it hears input only through
        // its registration as the fallback receiver.
        SceneObject& battle = Scene().CreateObject("Battlefield");
        fallback = &battle.AddComponent<Fallback>();
        UIEventSystem::Instance().SetFallbackReceiver(fallback);
    }
    void TearDown() override {
        // The engine goes first and takes the scene with it, so the singletons are cleared when no
        // widget is left to use them. Clearing the event system also drops its pointer to the
        // destroyed fallback.
        engine.reset();
        UIEventSystem::Instance().Reset();
        Input::Instance().Reset();
        Localization::Instance().Clear();
        Localization::Instance().SetLanguage(Localization::ENGLISH);
    }

    SceneManager& Scene() { return engine->Scene(); }

    // A widget object at a UI position (UI units from the screen centre).
    template <class W = UIWidget>
    W& Add(const char* name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        // Without a parent the object goes under the content root. The position is local, so for a
        // child it counts from its parent and not from the screen centre.
        SceneObject& object = Scene().CreateObject(name, parent != nullptr ? parent : content);
        object.GetTransform().SetLocalPosition({position, 0.0f});
        W& widget = object.AddComponent<W>();
        widget.SetSize(size);
        return widget;
    }
    // UI units (from the centre) to screen pixels (from the bottom-left).
    Vec2 Screen(Vec2 ui) const {
        const float ppu = root->PixelsPerUnit();
        // In front of "::" C++ looks up only types and namespaces, so this names the platform's
        // Screen class although the method has the same name. At 1280 x 720, with one pixel per
        // unit, the UI point (100, 0) becomes (740, 360).
        return {ui.x * ppu + static_cast<float>(Screen::Width()) / 2,
                ui.y * ppu + static_cast<float>(Screen::Height()) / 2};
    }
    // Events are only queued here and take effect in the next RunFrame. Several queued before one
    // frame arrive in it together, which lets tests choose between same-frame and multi-frame
    // gestures.
    void Queue(InputEventType type, Vec2 ui, int64_t finger = 1) {
        InputEvent e;
        e.type = type;
        e.id = finger;
        e.position = Screen(ui);
        Input::Instance().Queue(e);
    }
    // Press and release fall into a single frame, so a tap this short must still count as a click.
    void Tap(Vec2 ui) {
        Queue(InputEventType::TouchDown, ui);
        Queue(InputEventType::TouchUp, ui);
        engine->RunFrame();
    }
    void Key(int32_t key) {
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = key;
        Input::Instance().Queue(e);
    }
    void Text(InputEventType type, const std::string& text) {
        InputEvent e;
        e.type = type;
        e.text = text;
        Input::Instance().Queue(e);
    }

    std::unique_ptr<Engine> engine;
    UIRoot* root = nullptr;
    SceneObject* content = nullptr;
    Fallback* fallback = nullptr;
};

TEST_F(UIToolkit, ATapGoesToTheTopmostTargetAndOtherwiseFallsThrough) {
    int clicks = 0;
    // The plain widget supplies the area and the button on the same object makes it take input.
    // Its box runs from 0 to 200 across and -40 to 40 up, so (150, 20) is a hit well off its
    // centre.
    UIButton& button = Add("OKBtn", {100, 0}, {200, 80}).Object().AddComponent<UIButton>();
    button.AddOnClick([&] { ++clicks; });
    std::vector<std::string> global;
    UIEventSystem::Instance().AddClickListener(
        [&](SceneObject* clicked) { global.push_back(clicked != nullptr ? clicked->Name() : "nothing"); });
    engine->RunFrame();

    Tap({150, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fallback->log.empty());

    Tap({-300, -200});
    EXPECT_EQ(clicks, 1);
    // The fallback gets release before click. The global listener hears of this tap as well, with
    // a null object since no widget was hit.
    EXPECT_EQ(fallback->log, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(fallback->lastClickAt, Screen({-300, -200}));
    EXPECT_EQ(global, (std::vector<std::string>{"OKBtn", "nothing"}));

    // A later sibling covers the button; a plain widget only blocks when it is a raycast target.
    UIWidget& cover = Add("Cover", {100, 0}, {400, 400});
    Tap({150, 20});
    EXPECT_EQ(clicks, 2) << "a widget without input lets taps through";
    // From here on the cover takes the tap for itself. It has no handler, and the tap is not
    // passed on to the button below or to the fallback.
    cover.SetRaycastTarget(true);
    Tap({150, 20});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(fallback->log.size(), 3u) << "the cover blocks, and the battlefield hears nothing either";
    // A higher depth puts the button back on top of the cover.
    button.Object().GetComponent<UIWidget>()->SetDepth(1);
    Tap({150, 20});
    EXPECT_EQ(clicks, 3);
    // Both have to be inactive for the tap to fall through, since either one would stop it while
    // active.
    cover.Object().SetActive(false);
    button.Object().GetComponent<UIWidget>()->SetDepth(0);
    button.Object().SetActive(false);
    Tap({150, 20});
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(fallback->log.back(), "click") << "inactive widgets take nothing";
}

TEST_F(UIToolkit, DragsStayWithWhereThePressBeganAndClicksNeedThePressAndReleaseOnOneTarget) {
    int clicks = 0;
    Add("Btn", {0, 0}, {100, 100}).Object().AddComponent<UIButton>().AddOnClick([&] { ++clicks; });
    engine->RunFrame();

    // Begins on the button and slides onto the battlefield: the battlefield does not move.
    Queue(InputEventType::TouchDown, {0, 0});
    // One frame for each step, so the press is assigned to the button before the finger moves. The
    // slide ends at 300, far outside the button's -50 to 50, and not even the release is handed to
    // the battlefield.
    engine->RunFrame();
    Queue(InputEventType::TouchMove, {300, 0});
    engine->RunFrame();
    Queue(InputEventType::TouchUp, {300, 0});
    engine->RunFrame();
    EXPECT_TRUE(fallback->log.empty());
    EXPECT_EQ(clicks, 0);

    // On the battlefield: drags arrive with their pixels and the number of touches down.
    Queue(InputEventType::TouchDown, {-400, 0});
    // A second finger with its own id. Both are still down when the first one moves, so the
    // receiver reads a touch count of 2, and no click can appear in the log yet.
    Queue(InputEventType::TouchDown, {-200, 0}, 2);
    engine->RunFrame();
    // From -400 to -430 is 30 pixels at this screen size, and the drag arrives with the full
    // distance.
    Queue(InputEventType::TouchMove, {-430, 0});
    engine->RunFrame();
    EXPECT_EQ(fallback->log, (std::vector<std::string>{"press", "press", "drag -30,0"}));
    EXPECT_EQ(fallback->lastTouchCount, 2);
}

TEST_F(UIToolkit, IgnoringAllInputSilencesEveryoneAndATouchFromThenNeverClicks) {
    int clicks = 0;
    UIButton& button = Add("Btn", {0, 0}, {100, 100}).Object().AddComponent<UIButton>();
    button.AddOnClick([&] { ++clicks; });
    engine->RunFrame();

    // Pressed, then the loading screen switches input off: the button is let go but not clicked.
    Queue(InputEventType::TouchDown, {0, 0});
    engine->RunFrame();
    EXPECT_TRUE(button.IsPressed());
    // Switched between frames, with the finger still down. The button must lose its pressed state
    // in the next frame, or it would stay tinted and held after the loading screen.
    UIEventSystem::Instance().SetIgnoreAllInput(true);
    Queue(InputEventType::TouchUp, {0, 0});
    engine->RunFrame();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0);

    // One tap on the button, one on the battlefield and a turn of the wheel, so every route is
    // tried while input is off.
    Tap({0, 0});
    Tap({-400, 0});
    InputEvent wheel;
    wheel.type = InputEventType::Wheel;
    wheel.wheel = 1;
    Input::Instance().Queue(wheel);
    engine->RunFrame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(fallback->log.empty());

    // A touch that went down while ignored does not click once input is back.
    Queue(InputEventType::TouchDown, {0, 0});
    engine->RunFrame();
    // The press was handled while input was ignored and the release comes after, so the release
    // has no press to pair with. The full tap that follows shows that nothing stays blocked.
    UIEventSystem::Instance().SetIgnoreAllInput(false);
    Queue(InputEventType::TouchUp, {0, 0});
    engine->RunFrame();
    EXPECT_EQ(clicks, 0);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIToolkit, AClickHandlerMayDestroyItsWindowAtOnce) {
    SceneObject& window = Scene().CreateObject("UIConfirmation", content);
    Add("Background", {0, 0}, {600, 400}, &window).SetRaycastTarget(true);
    UIButton& ok = Add("OKBtn", {0, -150}, {200, 60}, &window).Object().AddComponent<UIButton>();
    int later = 0;
    // Destroys the button while its own click is being delivered. The callback list being walked
    // must therefore survive the button, or the second callback would run from freed memory.
    ok.AddOnClick([&] { Scene().DestroyImmediate(window); });
    ok.AddOnClick([&] { ++later; });
    // The listener sits on the same object and dies with the window. Were it still called, the
    // count would reach 2 instead of 1.
    auto& listener = UIEventListener::Get(ok.Object());
    listener.onClick = [&](SceneObject&) { ++later; };
    engine->RunFrame();
    Tap({0, -150});
    EXPECT_EQ(Scene().FindByPath("UIRoot/UICamera/ContentRoot/UIConfirmation"), nullptr);
    EXPECT_EQ(later, 1) << "the button's own later callbacks run; the destroyed listener is not called";
    // The second tap shows that the event system kept no pointer to the destroyed button.
    Tap({0, -150});
    EXPECT_EQ(fallback->log.back(), "click") << "the window is gone: taps reach the battlefield";
}

TEST_F(UIToolkit, TheWheelScrollsWhatIsUnderThePointerOrTheBattlefield) {
    UIWidget& panel = Add("Panel", {300, 0}, {200, 200});
    panel.SetRaycastTarget(true);
    // The list is not marked as a raycast target. Having a listener is enough for the pointer to
    // find it.
    UIWidget& list = Add("List", {-300, 0}, {200, 200});
    float scrolled = 0;
    UIEventListener::Get(list.Object()).onScroll = [&](SceneObject&, float delta) { scrolled += delta; };
    engine->RunFrame();

    auto wheelAt = [&](Vec2 ui, float notches) {
        // The wheel event is given no position, so the pointer has to be moved first. Both are
        // queued in this order and handled in the same frame.
        Queue(InputEventType::PointerMove, ui);
        InputEvent wheel;
        wheel.type = InputEventType::Wheel;
        wheel.wheel = notches;
        Input::Instance().Queue(wheel);
        engine->RunFrame();
    };
    wheelAt({0, 300}, 1);
    wheelAt({300, 0}, 1);  // over a panel that does not scroll: nobody
    wheelAt({-300, 0}, -2);
    ASSERT_EQ(fallback->log.size(), 1u);
    // One notch arrives as 0.1, so the two notches back over the list add up to -0.2. Formatting
    // the same float with the same function keeps the text comparison exact. The single log entry
    // comes from the first turn, over empty screen.
    EXPECT_EQ(fallback->log[0], "scroll " + std::to_string(0.1f));
    EXPECT_FLOAT_EQ(scrolled, -0.2f);
}

TEST_F(UIToolkit, SlidersFollowTheTouchAndBarsStretchOrCutTheirForeground) {
    UIWidget& track = Add("LoadingProgressBar", {0, 0}, {400, 20});
    UISlider& slider = track.Object().AddComponent<UISlider>();
    std::vector<float> heard;
    slider.AddOnChange([&](float v) { heard.push_back(v); });
    engine->RunFrame();
    // The track is 400 wide and starts at -200, so a touch at 100 gives (100 + 200) / 400 = 0.75.
    Queue(InputEventType::TouchDown, {100, 0});  // three quarters along
    engine->RunFrame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    // The slider goes on following the touch after it has left the track, and the value stops at 0
    // instead of going negative. Listeners hear one value for each of the two changes.
    Queue(InputEventType::TouchMove, {-500, 0});  // beyond the left end
    engine->RunFrame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.75f, 0.0f}));

    // A stretched foreground keeps its left edge; a filled sprite is cut instead.
    UIWidget& bar = Add("LiveBar", {0, 100}, {300, 30});
    UIProgressBar& progress = bar.Object().AddComponent<UIProgressBar>();
    // Centred at -50 in the bar and 200 wide, the foreground has its left edge at -150. At a
    // quarter it is 50 wide, and its centre has to move to -125 to keep that edge in place.
    UISprite& fg = Add<UISprite>("LiveBarFg", {-50, 0}, {200, 30}, &bar.Object());
    fg.SetType(SpriteType::Sliced);
    fg.SetBorder({8, 8, 8, 8});
    progress.SetForeground(&fg);
    progress.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fg.Width(), 50.0f);
    EXPECT_FLOAT_EQ(fg.GetTransform().LocalPosition().x - fg.Width() / 2, -150.0f);
    // Values above 1 are held at 1. The foreground is back at 200 and not scaled from its present
    // 50, so the full width must be remembered from before it was first shrunk.
    progress.SetValue(2.0f);
    EXPECT_FLOAT_EQ(progress.Value(), 1.0f);
    EXPECT_FLOAT_EQ(fg.Width(), 200.0f);

    UISprite& filled = Add<UISprite>("Fill", {0, 0}, {100, 10}, &bar.Object());
    filled.SetType(SpriteType::Filled);
    progress.SetForeground(&filled);
    // A filled sprite keeps its width of 100 and is given the value as its fill amount, so the
    // picture is cut off and not squeezed.
    progress.SetValue(0.4f);
    EXPECT_FLOAT_EQ(filled.FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(filled.Width(), 100.0f);
    EXPECT_EQ(UIEventSystem::Instance().Raycast(Screen({0, 100})), nullptr) << "a bar takes no touches";
}

TEST_F(UIToolkit, ATextFieldTakesTypingAndShowsTheImeComposition) {
    // The field sits on the same object as its label and writes its display text into it. The
    // label can therefore differ from Value(), as it does with the placeholder, the composition
    // and the caret.
    UILabel& label = Add<UILabel>("NameInput", {0, 0}, {300, 40});
    UIInput& input = label.Object().AddComponent<UIInput>();
    input.SetPlaceholder("New Player");
    std::vector<std::string> submitted;
    input.AddOnSubmit([&](const std::string& v) { submitted.push_back(v); });
    engine->RunFrame();
    EXPECT_EQ(label.Text(), "New Player");

    // Queued ahead of the tap but handled in the same frame, so it must be dropped and not saved
    // up for the selection that follows.
    Text(InputEventType::Text, "ignored");  // typed before selection
    Tap({0, 0});
    ASSERT_TRUE(input.IsSelected());
    EXPECT_TRUE(Input::Instance().IsTextInputActive());
    // The placeholder is only display text and never becomes part of the value.
    EXPECT_EQ(input.Value(), "");

    // "Li" is committed while "wang" is still being composed, so only the first enters the value.
    // The label shows value, composition and caret in that order.
    Text(InputEventType::Text, "Li");
    Text(InputEventType::Composition, "wang");
    engine->RunFrame();
    EXPECT_EQ(input.Value(), "Li");
    EXPECT_EQ(label.Text(), "Liwang|") << "the composition shows behind the text";
    // The order of these three events matters. The backspace arrives while "wang" is still open
    // and must not delete the "i"; the empty composition then closes it, and the finished
    // characters come in as ordinary text.
    Key(SDLK_BACKSPACE);  // belongs to the IME while composing
    Text(InputEventType::Composition, "");
    Text(InputEventType::Text, "王國");
    engine->RunFrame();
    EXPECT_EQ(input.Value(), "Li王國");
    EXPECT_EQ(label.Text(), "Li王國|");
    // With no composition open the key edits the value, and it removes all three bytes of "國" at
    // once.
    Key(SDLK_BACKSPACE);
    engine->RunFrame();
    EXPECT_EQ(input.Value(), "Li王");
    // The tab is dropped and the "!" kept. Return comes after them in the same frame, so the
    // submitted value already includes the "!".
    Text(InputEventType::Text, "\t!");
    Key(SDLK_RETURN);
    engine->RunFrame();
    EXPECT_EQ(submitted, (std::vector<std::string>{"Li王!"}));
    // Submitting also ends the selection, which switches text input off and takes the caret out of
    // the label.
    EXPECT_FALSE(input.IsSelected());
    EXPECT_FALSE(Input::Instance().IsTextInputActive());
    EXPECT_EQ(label.Text(), "Li王!");

    // A tap elsewhere ends the selection without submitting; the limit counts characters.
    Tap({0, 0});
    // "Li王!" is 4 characters but 6 bytes, so counted in characters there is room for one more.
    // Text that is too long is cut to fit and not refused as a whole.
    input.SetCharacterLimit(5);
    Text(InputEventType::Text, "國國國");
    engine->RunFrame();
    EXPECT_EQ(input.Value(), "Li王!國");
    Tap({-400, 200});
    EXPECT_FALSE(input.IsSelected());
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(UIToolkit, WidgetsScaleWithTheScreenAndAnchorsFollowItsEdges) {
    UIWidget& clock = Add("ClockLbl", {0, 0}, {120, 40});
    // With the pivot in the top right corner the widget's position is that corner, so the margins
    // of 10 and 20 can be compared with it directly.
    clock.SetPivot({1.0f, 1.0f});
    UIAnchor& topRight = clock.Object().AddComponent<UIAnchor>();
    topRight.SetRight(10.0f);
    topRight.SetTop(20.0f);
    // Anchoring both left and right sets the width, so the 10 given here is overwritten. The
    // bottom anchor moves the strip and leaves its height of 48 alone.
    UIWidget& strip = Add("MsgStrip", {0, 0}, {10, 48});
    UIAnchor& stretch = strip.Object().AddComponent<UIAnchor>();
    stretch.SetLeft(0.0f);
    stretch.SetRight(0.0f);
    stretch.SetBottom(30.0f);

    struct Case {
        int width, height;
        float scale;
        Vec2 visible;
    };
    // The scale is the smaller of width / 1280 and height / 720, so the 1280 x 720 design area is
    // always fully visible. For 2340 x 1080 that is min(1.83, 1.5) = 1.5, and 2340 / 1.5 shows
    // 1560 units across. For 1024 x 768 it is min(0.8, 1.07) = 0.8, and 768 / 0.8 gives 960 units
    // of height.
    const Case screens[] = {
        {1280, 720, 1.0f, {1280, 720}},
        {2560, 1440, 2.0f, {1280, 720}},
        {2340, 1080, 1.5f, {1560, 720}},  // a wide phone: more room at the sides
        {1024, 768, 0.8f, {1280, 960}},   // 4:3: more room above and below
    };
    for (const Case& c : screens) {
        // The backend and the Screen class each hold a size, and both are told before the frame
        // that lays out the UI again.
        engine->GetBackend().SetScreenSize(c.width, c.height);
        Screen::SetSize(c.width, c.height);
        engine->RunFrame();
        EXPECT_FLOAT_EQ(root->PixelsPerUnit(), c.scale) << c.width;
        EXPECT_EQ(root->VisibleSize(), c.visible) << c.width;
        EXPECT_FLOAT_EQ(root->UICamera()->OrthographicSize(), c.visible.y / 2);
        const Vec3 corner = clock.GetTransform().Position();
        EXPECT_FLOAT_EQ(corner.x, c.visible.x / 2 - 10) << c.width;
        EXPECT_FLOAT_EQ(corner.y, c.visible.y / 2 - 20) << c.width;
        EXPECT_FLOAT_EQ(strip.Width(), c.visible.x) << c.width;
        // The strip's lower edge is 30 above the bottom of the screen and its centre half of 48
        // higher: at 720 units of height that is -360 + 30 + 24 = -306.
        EXPECT_FLOAT_EQ(strip.GetTransform().Position().y, -c.visible.y / 2 + 30 + 24) << c.width;
        // A tap at the clock's screen corner hits it wherever the corner went.
        clock.SetRaycastTarget(true);
        // The margins are UI units and have to be scaled to pixels, and 2 more pixels bring the
        // point inside the widget. At 1024 x 768 it is (1024 - 8 - 2, 768 - 16 - 2) = (1014, 750).
        EXPECT_EQ(
            UIEventSystem::Instance().Raycast({c.width - 10 * c.scale - 2, c.height - 20 * c.scale - 2}),
            &clock.Object());
    }
}

TEST_F(UIToolkit, NeighbouringDrawsOfOneTextureShareABatch) {
    // Batches are told apart by texture, so the names and the size of 8 x 8 have no bearing on the
    // counts.
    auto panel = std::make_shared<Texture>(8, 8, "Panel");
    auto icon = std::make_shared<Texture>(8, 8, "Icon");
    Add<UISprite>("A", {-300, 0}, {50, 50}).SetTexture(panel);
    Add<UISprite>("B", {-200, 0}, {50, 50}).SetTexture(panel);
    engine->RunFrame();
    EXPECT_EQ(root->BatchCount(), 1u);
    Add<UISprite>("C", {-100, 0}, {50, 50}).SetTexture(icon);
    Add<UISprite>("D", {0, 0}, {50, 50}).SetTexture(panel);
    engine->RunFrame();
    EXPECT_EQ(root->BatchCount(), 3u) << "panel, icon, panel: draw order forbids merging across the icon";
    Scene()
        .Find(Scene().FindByPath("UIRoot/UICamera/ContentRoot/D")->Id())
        ->GetComponent<UISprite>()
        ->SetDepth(-1);
    engine->RunFrame();
    // Depth -1 changes the draw order to D, A, B, C, which leaves one run of the panel texture
    // followed by the icon.
    EXPECT_EQ(root->BatchCount(), 2u) << "D drawn first now joins A and B";
    // Four sprites of four vertices each. All batches take their ranges from one shared mesh.
    EXPECT_EQ(root->FrameMesh()->VertexCount(), 16u);

    // A texture widget of the panel texture batches too, unless it brings a material of its own.
    UITexture& picture = Add<UITexture>("E", {100, 0}, {50, 50});
    picture.SetTexture(icon);
    engine->RunFrame();
    EXPECT_EQ(root->BatchCount(), 2u) << "the icon sprite and the icon picture are neighbours";
    // The texture is the same as that of the sprite before it, but a different material alone is
    // enough to start a new batch.
    auto own = std::make_shared<Material>(Shader::UI);
    own->SetMainTexture(icon);
    picture.SetMaterial(own);
    engine->RunFrame();
    EXPECT_EQ(root->BatchCount(), 3u);
}

TEST_F(UIToolkit, ASlicedSpriteKeepsItsBorderStripsAndShrinksThemWhenTooSmall) {
    auto texture = std::make_shared<Texture>(32, 32, "Frame");
    UISprite& sprite = Add<UISprite>("Frame", {0, 0}, {200, 100});
    sprite.SetTexture(texture);
    sprite.SetType(SpriteType::Sliced);
    // The order is left, bottom, right, top, as the expected strips of 8, 4 and 12 show.
    sprite.SetBorder({8, 4, 8, 12});
    struct Case {
        Vec2 size;
        float left, bottom, top;
    };
    // In the last case the borders need 8 + 8 across and 4 + 12 up, but only 8 is available each
    // way. Both axes shrink by half, giving 4 on the left, 2 at the bottom and 6 at the top.
    const Case cases[] = {{{200, 100}, 8, 4, 12}, {{40, 300}, 8, 4, 12}, {{8, 8}, 4, 2, 6}};
    for (const Case& c : cases) {
        sprite.SetSize(c.size);
        const UIGeometry& geometry = sprite.Geometry(1.0f);
        // A full sliced sprite is a 3 x 3 grid of quads. When the borders use up the whole size
        // the middle row and column are left out and only the four corners remain.
        ASSERT_EQ(geometry.QuadCount(), c.size.x > 16 ? 9u : 4u)
            << c.size.x;                                 // 8 x 8: no middle row or column
        const Vertex& corner0 = geometry.Vertices()[0];  // bottom-left quad: its lb corner
        const Vertex& corner1 = geometry.Vertices()[1];  // and its rt corner
        EXPECT_FLOAT_EQ(corner1.position.x - corner0.position.x, c.left) << c.size.x;
        EXPECT_FLOAT_EQ(corner1.position.y - corner0.position.y, c.bottom) << c.size.x;
        // The texture coordinate stays at 8 / 32 even when the strip is drawn 4 wide, so a
        // shrunken border is squeezed and not cropped.
        EXPECT_FLOAT_EQ(corner1.uv.x, 8.0f / 32) << "the texture's border is always shown whole";
        // The last four vertices belong to the top right quad. As in the first quad, its first
        // vertex (size - 4) is the lower left corner and its second (size - 3) the upper right, so
        // their difference in height is the top strip.
        const Vertex& topRight = geometry.Vertices()[geometry.Vertices().size() - 3];
        EXPECT_FLOAT_EQ(topRight.position.y, c.size.y / 2);
        EXPECT_FLOAT_EQ(topRight.position.y - geometry.Vertices()[geometry.Vertices().size() - 4].position.y,
                        c.top);
    }
}

TEST_F(UIToolkit, AScreenWhoseClockTicksAllocatesNothingOnceItsGlyphsAreDrawn) {
    // A battle screen's worth: a panel, equal-depth labels and a clock counting down.
    Add<UISprite>("Panel", {0, 200}, {400, 80});
    UILabel& clock = Add<UILabel>("ClockLbl", {0, 200}, {120, 40});
    for (int i = 0; i < 4; ++i) Add<UILabel>("CountLbl", {-150.0f + 100.0f * i, 0}, {80, 40}).SetText("x 9");
    // The strings are built before counting starts, so making them does not show up in the result.
    // Together they use all ten digits and the colon, which leaves no glyph to be drawn for the
    // first time later on.
    const std::vector<std::string> times{"3:29", "3:28", "3:27", "3:26", "3:25",
                                         "3:24", "3:23", "3:22", "3:21", "3:20"};
    for (const std::string& time : times) {  // every glyph drawn once, every buffer grown
        clock.SetText(time);
        engine->RunFrame();
    }
    // Taken after the warm-up, so first-time work is not counted. The text changes in each of the
    // 30 frames that follow, also from "3:20" back to "3:29" between rounds, so a label that skips
    // unchanged text could not pass by doing nothing.
    const uint64_t before = testsupport::AllocationCount();
    for (int round = 0; round < 3; ++round)
        for (const std::string& time : times) {
            clock.SetText(time);
            engine->RunFrame();
        }
    EXPECT_EQ(testsupport::AllocationCount() - before, 0u);
    EXPECT_EQ(clock.Text(), "3:20");
}

TEST_F(UIToolkit, LabelsLayOutOnceFollowTheLanguageAndFitTheirBox) {
    // The English table is empty, so the label falls back to showing the key itself.
    Localization::Instance().SetTable("English", {});
    Localization::Instance().SetTable("ChineseTraditional", {{"Level", "關卡"}});
    // The 10 x 10 box is only a starting size: the label grows to fit its text, as the widths
    // below show.
    UILabel& level = Add<UILabel>("BtnLevelLbl", {0, 0}, {10, 10});
    level.SetKey("Level");
    engine->RunFrame();
    EXPECT_EQ(level.Text(), "Level");
    const float englishWidth = level.Width();
    EXPECT_GT(englishWidth, 30.0f);
    EXPECT_NEAR(level.Height(), 28.0f, 3.0f) << "resizing freely: one 24-unit line";

    // The key is not set again. The label has to notice the new language by the next frame and
    // replace its text and size.
    Localization::Instance().SetLanguage(Localization::CHINESE_TRADITIONAL);
    engine->RunFrame();
    EXPECT_EQ(level.Text(), "關卡");
    EXPECT_NEAR(level.Width(), 48.0f, 2.0f) << "two full-width characters";

    // Once drawn, frames rasterise nothing; a text of known glyphs neither.
    const uint64_t rasterised = GlyphAtlas::Instance().RasterisedCount();
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    // The same two characters in another order need a new layout but no new glyphs.
    level.SetText("卡關");
    engine->RunFrame();
    EXPECT_EQ(GlyphAtlas::Instance().RasterisedCount(), rasterised);

    UILabel& info = Add<UILabel>("ConfirmationInfosLbl", {0, -100}, {300, 60});
    info.SetOverflow(LabelOverflow::ShrinkContent);
    info.SetText("Not enough Golds. Visit the Shop to get some more!");
    engine->RunFrame();
    // Shrinking does not replace wrapping: the text still breaks into lines, and the font gets
    // smaller until they fit into 300 x 60.
    EXPECT_GE(info.LineCount(), 2);
    EXPECT_LT(info.PrintedFontSize(), UILabel::DEFAULT_FONT_SIZE);
    EXPECT_LE(info.PrintedSize().y, 60.0f);
    EXPECT_EQ(info.Size(), Vec2(300, 60)) << "a shrinking label keeps its box";
    const float twoLineSize = info.PrintedFontSize();
    info.SetMaxLines(1);
    engine->RunFrame();
    EXPECT_EQ(info.LineCount(), 1) << "held to one line, it shrinks further";
    EXPECT_LT(info.PrintedFontSize(), twoLineSize);
    EXPECT_LE(info.PrintedSize().x, 300.0f);
    // A limit of 0 lifts the one-line restriction. With ResizeHeight the width stays fixed and the
    // height gives way, so the font returns to its default size and does not keep the shrunken
    // one.
    info.SetMaxLines(0);
    info.SetOverflow(LabelOverflow::ResizeHeight);
    engine->RunFrame();
    EXPECT_FLOAT_EQ(info.PrintedFontSize(), UILabel::DEFAULT_FONT_SIZE);
    EXPECT_GT(info.Height(), 60.0f);
    EXPECT_FLOAT_EQ(info.Width(), 300.0f);
}

// Widget trees from JSON templates, the way windows are made.
class UITemplates : public UIToolkit {
protected:
    void SetUp() override {
        UIToolkit::SetUp();
        // Process id and test name keep the directories of tests running side by side apart.
        // Leftovers under the same name are removed before use.
        base = fs::temp_directory_path() / ("ui-templates-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "Resources");
        fs::create_directories(base / "content/templates/UI");
        // Resources is a singleton too, so its roots are saved here and put back in TearDown for
        // the tests that follow.
        savedRoot = Resources::Instance().Root();
        savedContent = Resources::Instance().ContentRoot();
        Resources::Instance().SetRoot(base / "Resources");
        Resources::Instance().SetContentRoot(base / "content");
    }
    void TearDown() override {
        // The scene has to go before its assets count as unused. They are unloaded next, then the
        // roots are restored, and the directory is deleted once nothing points to it.
        UIToolkit::TearDown();
        Resources::Instance().UnloadUnusedAssets();
        Resources::Instance().SetRoot(savedRoot);
        Resources::Instance().SetContentRoot(savedContent);
        fs::remove_all(base);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is completely
        // written before a test loads it.
        std::ofstream(base / "content/templates/UI" / (name + ".json")) << text;
    }
    fs::path base, savedRoot, savedContent;
};

TEST_F(UITemplates, AWindowTemplateBuildsAWorkingWidgetTree) {
    Localization::Instance().SetTable("English", {});
    Localization::Instance().SetTable("ChineseSimplified", {{"OK", "确定"}});
    // The language is chosen before the window exists, so its label has to find "确定" from the key
    // in the template.
    Localization::Instance().SetLanguage(Localization::CHINESE_SIMPLIFIED);
    Write("UIConfirmation", R"({
      "name": "UIConfirmation",
      "children": [
        {"name": "Bg", "components": [{"type": "UISprite", "size": [640, 400], "spriteType": "sliced",
                                        "border": [10, 10, 10, 10], "raycastTarget": true}]},
        {"name": "OKBtn", "position": [126, -186, 0],
         "components": [{"type": "UISprite", "size": [220, 70], "color": [0.2, 0.6, 0.2]},
                        {"type": "UIButton", "pressedTint": [0.5, 0.5, 0.5, 1]}],
         "children": [{"name": "OKBtnLbl", "components": [{"type": "UILabel", "key": "OK", "fontSize": 30}]}]},
        {"name": "Bar", "position": [0, 100, 0],
         "components": [{"type": "UIWidget", "size": [400, 20]}, {"type": "UIProgressBar", "foreground": "Fg", "value": 0.5}],
         "children": [{"name": "Fg", "components": [{"type": "UISprite", "size": [400, 20]}]}]}
      ]})");
    auto made = Resources::Instance().LoadTemplate("UI/UIConfirmation");
    ASSERT_NE(made, nullptr);
    // "foreground" names a child of the bar, so it can be resolved only once the children exist.
    // At a value of 0.5 the 400 wide foreground becomes 200.
    SceneObject& window = Scene().Instantiate(*made, content);
    SceneObject* ok = window.FindChild("OKBtn");
    ASSERT_NE(ok, nullptr);
    int clicks = 0;
    ok->GetComponent<UIButton>()->AddOnClick([&] { ++clicks; });
    engine->RunFrame();

    EXPECT_EQ(window.FindChild("OKBtn/OKBtnLbl")->GetComponent<UILabel>()->Text(), "确定");
    EXPECT_FLOAT_EQ(window.FindChild("Bar/Fg")->GetComponent<UIWidget>()->Width(), 200.0f);
    // The button's lower part hangs over the edge of the background, but its centre lies on it. It
    // gets the touch because it comes later among the siblings.
    Queue(InputEventType::TouchDown, {126, -186});
    engine->RunFrame();
    const Color pressed = ok->GetComponent<UISprite>()->GetColor();
    // The tint multiplies the sprite's own colour: 0.6 x 0.5 = 0.3. On release the original 0.6
    // must come back, so the button has to remember it.
    EXPECT_NEAR(pressed.g, 0.3f, 1e-5f) << "tinted while pressed";
    Queue(InputEventType::TouchUp, {126, -186});
    engine->RunFrame();
    EXPECT_NEAR(ok->GetComponent<UISprite>()->GetColor().g, 0.6f, 1e-5f);
    EXPECT_EQ(clicks, 1);
    Tap({0, 0});
    EXPECT_TRUE(fallback->log.empty()) << "the background takes taps";

    // Disabled, the button no longer clicks, although its object is still active and visible.
    ok->GetComponent<UIButton>()->SetIsEnabled(false);
    Tap({126, -186});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITemplates, BadWidgetFieldsAreRefusedNamingTheTemplateAndField) {
    // Each template is paired with a piece of the message it must cause, so the tests do not
    // depend on the full wording.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": [{"type": "UILabel", "fontSize": "big"}]})", "\"fontSize\" must be a number"},
        {R"({"components": [{"type": "UISprite", "spriteType": "tiled"}]})", "\"spriteType\" must be"},
        {R"({"components": [{"type": "UIWidget", "colour": [1, 1, 1]}]})", "unknown field \"colour\""},
        {R"({"components": [{"type": "UIProgressBar", "foreground": "Missing"}]})",
         "no widget at \"Missing\""},
        {R"({"components": [{"type": "UISprite", "texture": "UI/Textures/None"}]})", "no texture at"},
    };
    int n = 0;
    for (const auto& [text, problem] : cases) {
        // The JSON has no name of its own, so "Bad0" and the like can get into the message only
        // from the template that was loaded.
        const std::string name = "Bad" + std::to_string(n++);
        Write(name, text);
        // Loading and instantiating are both inside the try because a bad field may be reported by
        // either. ADD_FAILURE records a failure if neither of them throws.
        try {
            auto made = Resources::Instance().LoadTemplate("UI/" + name);
            ASSERT_NE(made, nullptr);
            Scene().Instantiate(*made, content);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace platform
