// lifecycle_test.cpp: lifecycle order, scene loads, survivors, destroy, lookups and tasks,
// on a headless tree stepped by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "test_support.hpp"

namespace engine::testing {
namespace {

using headless::HeadlessBackend;

// --- Lifecycle ----------------------------------------------------------------------------

TEST(Lifecycle, AwakeRunsInSceneOrderWhenTheSceneLoads) {
    // A journal shared by the scene builder and its components records the order across both, so
    // one comparison checks the whole sequence.
    HeadlessBackend backend;
    Journal journal;
    backend.engine().register_scene("S", [&](Engine& e) {
        GameObject& a = e.create_object("A");
        a.add_component<Recorder>(journal, "A");
        GameObject& a1 = a.add_child("A1");
        a1.add_component<Recorder>(journal, "A1");
        a1.add_component<Recorder>(journal, "A1b");
        a.add_child("A2").add_component<Recorder>(journal, "A2");
        e.create_object("B").add_component<Recorder>(journal, "B");
        // Written as the builder's last act, this entry must come first in the journal: no awake
        // runs until the whole tree is built. The awakes then go parent before child, components
        // of one object in the order they were added, and a whole branch (A, A1, A2) before the
        // next root, B.
        journal.add("built");
    });
    backend.engine().load_scene_now("S");
    EXPECT_EQ(journal.events,
              (Events{"built", "A.awake", "A1.awake", "A1b.awake", "A2.awake", "B.awake"}));
}

// A loaded scene of one object "X" with one Recorder.
class OneRecorderScene : public ::testing::Test {
protected:
    // The load happens here, so the journal already holds "X.awake" when a test body begins, and
    // no frame has run yet. The tests therefore expect that entry first.
    void SetUp() override {
        backend.engine().register_scene(
            "S", [this](Engine& e) { e.create_object("X").add_component<Recorder>(journal, "X"); });
        backend.engine().load_scene_now("S");
        // The lookup must follow the load, because the object does not exist until the builder has
        // run.
        x = backend.engine().find("X");
    }

    HeadlessBackend backend;
    Journal journal;
    GameObject* x = nullptr;
};

// Two frames tell a start that runs once from one that runs every frame: the second frame adds
// only an update.
TEST_F(OneRecorderScene, StartRunsOnceBeforeTheFirstUpdate) {
    backend.step_frames(2);
    EXPECT_EQ(journal.events, (Events{"X.awake", "X.start", "X.update", "X.update"}));
}

TEST(Lifecycle, ObjectHiddenAtLoadWakesWhenFirstShown) {
    HeadlessBackend backend;
    Journal journal;
    GameObject* hidden = nullptr;
    backend.engine().register_scene("S", [&](Engine& e) {
        GameObject& page = e.create_object("Page");
        page.add_child("Inner").add_component<Recorder>(journal, "Inner");
        // The object is hidden inside the builder, before the load wakes anything. Hiding it after
        // the load would be too late, since Inner would have woken by then.
        page.set_active(false);
        hidden = &page;
    });
    backend.engine().load_scene_now("S");
    backend.step_frames(2);
    EXPECT_TRUE(journal.events.empty());

    // The awake runs inside this call, not in the next frame, so the journal is checked before any
    // step. The start and the first update wait for the frame that follows.
    hidden->set_active(true);
    EXPECT_EQ(journal.events, (Events{"Inner.awake"}));
    backend.step();
    EXPECT_EQ(journal.events, (Events{"Inner.awake", "Inner.start", "Inner.update"}));
    // Hiding and showing again wakes nothing a second time.
    hidden->set_active(false);
    hidden->set_active(true);
    EXPECT_EQ(journal.events.size(), 3u);
}

TEST(Lifecycle, HiddenObjectGetsNoUpdate) {
    HeadlessBackend backend;
    Journal journal;
    GameObject* parent = nullptr;
    backend.engine().register_scene("S", [&](Engine& e) {
        parent = &e.create_object("Parent");
        parent->add_child("Child").add_component<Recorder>(journal, "Child");
    });
    backend.engine().load_scene_now("S");
    backend.step();
    // This drops the awake, start and update of the first frame. The single "Child.update"
    // expected at the end then also shows that a behaviour hidden and shown again does not start
    // twice.
    journal.clear();
    parent->set_active(false);  // the parent's flag hides the child too
    backend.step_frames(3);
    EXPECT_TRUE(journal.events.empty());
    parent->set_active(true);
    backend.step();
    EXPECT_EQ(journal.events, (Events{"Child.update"}));
}

// Unlike a scene whose root is hidden, the load here has to wake the parent and still pass over
// the hidden branch below it.
TEST(Lifecycle, ChildHiddenAtLoadUnderAnActiveParentWakesWhenShown) {
    HeadlessBackend backend;
    Journal journal;
    GameObject* hidden = nullptr;
    backend.engine().register_scene("S", [&](Engine& e) {
        GameObject& parent = e.create_object("Parent");
        parent.add_component<Recorder>(journal, "P");
        GameObject& child = parent.add_child("Child");
        child.add_component<Recorder>(journal, "C");
        child.add_child("Grandchild").add_component<Recorder>(journal, "G");
        child.set_active(false);
        hidden = &child;
    });
    backend.engine().load_scene_now("S");
    EXPECT_EQ(journal.events, (Events{"P.awake"}));
    backend.step();
    // The parent has already woken, started and updated by now, so any later "P" entry can only
    // come from a new frame.
    journal.clear();

    hidden->set_active(true);
    // Showing the child wakes its whole branch, parent first, within the call.
    EXPECT_EQ(journal.events, (Events{"C.awake", "G.awake"}));
    backend.step();
    // The frame runs all pending starts before any update. That is why "G.start" comes ahead of
    // "P.update", although P stands before G in the scene and started a frame earlier.
    EXPECT_EQ(journal.events, (Events{"C.awake", "G.awake", "C.start", "G.start", "P.update",
                                      "C.update", "G.update"}));
}

// Waking and starting are separate steps: hiding the object between them holds the start back, and
// it is not lost but runs in the first frame after the object is shown.
TEST_F(OneRecorderScene, HiddenAfterItWokeItStartsOnlyOnceShown) {
    x->set_active(false);
    backend.step_frames(2);
    EXPECT_EQ(journal.events, (Events{"X.awake"}));

    x->set_active(true);  // woke already: no second awake
    backend.step();
    EXPECT_EQ(journal.events, (Events{"X.awake", "X.start", "X.update"}));
}

// A behaviour added once the scene is awake wakes at once if its object is active (or when it
// is shown), starts on the next frame's start steps, then updates.
TEST(Lifecycle, BehaviourAddedAtRunTimeWakesAtOnceOrWhenShown) {
    HeadlessBackend backend;
    Journal journal;
    Engine& e = backend.engine();
    e.register_scene("S", [](Engine& engine) { engine.create_object("Shown"); });
    e.load_scene_now("S");
    backend.step();
    GameObject* shown = e.find("Shown");
    ASSERT_NE(shown, nullptr);
    // The object is active and the scene is already awake, so "late.awake" is written before
    // add_component returns, with no load or frame needed.
    shown->add_component<Recorder>(journal, "late");
    GameObject& hidden = e.create_object("Hidden");
    // The object must be hidden before the component is added, or the component would wake at once
    // as the one above did.
    hidden.set_active(false);
    hidden.add_component<Recorder>(journal, "hidden");
    EXPECT_EQ(journal.events, (Events{"late.awake"}));
    backend.step();
    EXPECT_EQ(journal.events, (Events{"late.awake", "late.start", "late.update"}));

    journal.clear();
    hidden.set_active(true);
    // No frame has run since the object was shown, so only the awake is expected here, without a
    // start or an update.
    EXPECT_EQ(journal.events, (Events{"hidden.awake"}));
}

// --- One frame ----------------------------------------------------------------------------

// Writes "free" to the journal when its memory goes.
class FreeProbe : public Component {
public:
    // The probe keeps a pointer, not a copy, and its destructor writes through it, so the journal
    // must still exist when the probe is freed. In the test below that happens inside the one
    // frame it steps.
    explicit FreeProbe(Journal& journal) : journal_(&journal) {}
    ~FreeProbe() override { journal_->add("free"); }

private:
    Journal* journal_;
};

// Starts, updates and has a task due in the first frame; the task destroys the probe.
class FrameSteps : public Behaviour {
public:
    // The builder sets both fields before the load wakes this object. They have to be in place by
    // the first frame, when start, update and the task use them.
    Journal* journal = nullptr;
    Ref<FreeProbe> probe;

    // The task begins during the load and runs up to its wait, so the wait is already pending when
    // the first frame comes.
    void awake() override { start_task(destroy_probe()); }
    void start() override { journal->add("start"); }
    void update() override { journal->add("update"); }

    Task destroy_probe() {
        // Even a wait of zero seconds suspends the task. It resumes in the due tasks of the next
        // frame, after the updates, which puts "task" behind "update" in the journal.
        co_await WaitSeconds{0.0};
        journal->add("task");
        if (FreeProbe* live = probe.get()) {
            // Destroying only takes the probe out of use here. Its memory goes at the end of the
            // frame, so "free" is written after "task" and before the next scene wakes.
            engine().destroy(*live);
        }
    }
};

TEST(FrameStep, InputThenStartsThenUpdatesThenDueTasksThenFreeThenTheLoad) {
    HeadlessBackend backend;
    Journal journal;
    Engine& e = backend.engine();
    e.register_scene("One", [&](Engine& engine) {
        Button& button = engine.create_object("Go").add_component<Button>();
        // The button covers the whole area of 1280 by 720, so the tap at its centre, (640, 360),
        // is sure to hit it.
        button.rect = Rect{{0.0f, 0.0f}, {1280.0f, 720.0f}};
        button.add_handler([&] {
            journal.add("input");
            // This only asks for the load. If it took effect here, Steps would be gone before its
            // start, update and task could write anything.
            engine.load_scene("Two");
        });
        GameObject& steps = engine.create_object("Steps");
        FrameSteps& frame_steps = steps.add_component<FrameSteps>();
        frame_steps.journal = &journal;
        frame_steps.probe = Ref<FreeProbe>(&steps.add_component<FreeProbe>(journal));
    });
    e.register_scene("Two", [&](Engine& engine) {
        engine.create_object("Two").add_component<Recorder>(journal, "two");
    });
    e.load_scene_now("One");

    // No frame has run since the load, so the tap, the start, the first update and the zero-second
    // task all fall into the single step that follows. Each entry's place in the journal is thus
    // its place within one frame.
    backend.tap({640.0f, 360.0f});
    backend.step();
    EXPECT_EQ(journal.events, (Events{"input", "start", "update", "task", "free", "two.awake"}));
}

// Tries an immediate load of "Two" from its update (inside a frame) or from its awake (during
// a load), and keeps what load_scene_now returned.
class Loader : public Behaviour {
public:
    // The scene builder must set this before awake or update runs, since both write through it
    // without a check.
    bool* result = nullptr;
    bool in_awake = false;
    void awake() override {
        if (in_awake) {
            *result = engine().load_scene_now("Two");
        }
    }
    void update() override {
        if (!in_awake) {
            *result = engine().load_scene_now("Two");
        }
    }
};

TEST(FrameStep, LoadSceneNowIsRefusedInsideAFrameAndDuringALoad) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    // Both flags start as true, so a false afterwards proves that the nested call was really made
    // and refused, not merely that it never ran.
    bool from_update = true;
    bool from_awake = true;
    e.register_scene("One", [&](Engine& engine) {
        engine.create_object("Loader").add_component<Loader>().result = &from_update;
    });
    e.register_scene("Awake", [&](Engine& engine) {
        Loader& loader = engine.create_object("Loader").add_component<Loader>();
        loader.result = &from_awake;
        loader.in_awake = true;
    });
    e.register_scene("Two", [](Engine& engine) { engine.create_object("Two"); });

    ASSERT_TRUE(e.load_scene_now("One"));
    // One step gives the Loader one update, hence exactly one refusal in the log for this scene.
    backend.step();
    EXPECT_FALSE(from_update);
    EXPECT_EQ(e.current_scene(), "One");
    EXPECT_EQ(e.find("Two"), nullptr);

    // The outer load still succeeds although the awake it runs tries another one: the refused call
    // leaves the load under way untouched, and "Awake" becomes the current scene.
    ASSERT_TRUE(e.load_scene_now("Awake"));
    EXPECT_FALSE(from_awake);
    EXPECT_EQ(e.current_scene(), "Awake");
    EXPECT_NE(e.find("Loader"), nullptr);
    // The log names the reason as well as the scene, so the two refusals can be told apart. Their
    // order follows the two loads above.
    EXPECT_EQ(backend.log().lines(),
              (std::vector<std::string>{"load_scene_now refused inside a frame: Two",
                                        "load_scene_now refused during a scene load: Two"}));
}

// --- Scene loads --------------------------------------------------------------------------

TEST(SceneLoad, LoadAskedByAButtonHappensAfterTheHandlerAndTheFramesUpdates) {
    HeadlessBackend backend;
    Journal journal;
    Engine& e = backend.engine();
    e.register_scene("One", [&](Engine& engine) {
        GameObject& canvas = engine.create_object("Canvas");
        canvas.add_component<Canvas>(glm::vec2(1280.0f, 720.0f));
        Button& button = canvas.add_child("Go").add_component<Button>();
        button.rect = Rect{{0.0f, 0.0f}, {1280.0f, 720.0f}};
        button.add_handler([&] {
            journal.add("handler.begin");
            engine.load_scene("Two");
            // The scene name is read after the request and still gives "One", which shows that the
            // handler runs to its end in the old scene.
            journal.add("handler.end in " + engine.current_scene());
        });
        engine.create_object("Updater").add_component<Recorder>(journal, "one");
    });
    e.register_scene("Two", [&](Engine& engine) {
        engine.create_object("Two").add_component<Recorder>(journal, "two");
    });
    e.load_scene_now("One");
    // A frame before the tap gets the awake, start and first update of "One" out of the way, so
    // that after the clear only what the tap's frame does is left.
    backend.step();
    journal.clear();

    backend.tap({640.0f, 360.0f});
    backend.step();
    EXPECT_EQ(journal.events,
              (Events{"handler.begin", "handler.end in One", "one.update", "two.awake"}));
    EXPECT_EQ(e.current_scene(), "Two");
    // The old scene's objects are gone as soon as the frame with the load is over; no further step
    // is needed.
    EXPECT_EQ(e.find("Updater"), nullptr);
}

// What the current scene shows follows the loads that take effect, step by step: nothing
// before the first load, then what the loaded scene was registered as (a board unless it says
// otherwise); an unknown scene leaves it, and a load asked for in a frame changes it at the
// frame's end. The scene's own objects see their scene's kind as they wake.
TEST(SceneLoad, TheCurrentSceneKindFollowsTheLoadsThatTakeEffect) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    std::vector<std::optional<SceneKind>> seen_while_building;
    // Both scenes share this builder. It reads the kind while the scene is being built, which
    // holds only if the engine sets the new kind before it calls the builder.
    const auto build = [&](Engine& engine) {
        seen_while_building.push_back(engine.current_scene_kind());
    };
    e.register_scene("Pages", build, SceneKind::Menu);
    e.register_scene("Board", build);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<SceneKind> shown;
    };
    // The steps build on each other and must stay in this order. The request for "Board" changes
    // nothing by itself, and the step after it, which runs the frame, carries it out.
    const Step steps[] = {
        {"before any load", [] {}, std::nullopt},
        {"the menu loads", [&] { e.load_scene_now("Pages"); }, SceneKind::Menu},
        {"an unknown scene is asked for", [&] { e.load_scene("Nowhere"); }, SceneKind::Menu},
        {"a board is asked for", [&] { e.load_scene("Board"); }, SceneKind::Menu},
        {"the frame in which it loads", [&] { backend.step(); }, SceneKind::Board},
        {"the board again", [&] { e.load_scene_now("Board"); }, SceneKind::Board},
        {"the menu again", [&] { e.load_scene_now("Pages"); }, SceneKind::Menu},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(e.current_scene_kind(), step.shown);
    }
    // Seven steps give only four builds: the menu, the board at the frame's end, the board again
    // and the menu again. The unknown scene and the bare request build nothing, and loading the
    // current scene again does build it anew.
    EXPECT_EQ(seen_while_building,
              (std::vector<std::optional<SceneKind>>{SceneKind::Menu, SceneKind::Board,
                                                     SceneKind::Board, SceneKind::Menu}));
}

// Counts its own updates.
class Counter : public Behaviour {
public:
    int awakes = 0;
    int updates = 0;
    void awake() override { ++awakes; }
    void update() override { ++updates; }
};

TEST(SceneLoad, ObjectMarkedToSurviveKeepsItsState) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    e.register_scene("One", [](Engine& engine) {
        GameObject& keeper = engine.create_object("Keeper");
        keeper.add_component<Counter>();
        // The mark is set while the scene is built, ahead of any awake, and it covers this object
        // alone: "Local" beside it goes with the scene.
        engine.dont_destroy_on_load(keeper);
        engine.create_object("Local").add_component<Counter>();
    });
    e.register_scene("Two", [](Engine& engine) { engine.create_object("Other"); });
    e.load_scene_now("One");
    backend.step_frames(3);
    // Handles are used rather than plain pointers because the load frees "Local", and the test
    // must still be able to ask whether it lives.
    Ref<Counter> keeper(e.find("Keeper")->get_component<Counter>());
    Ref<Counter> local(e.find("Local")->get_component<Counter>());

    e.load_scene("Two");
    backend.step();
    ASSERT_TRUE(keeper);
    EXPECT_FALSE(local);
    // Three frames before the request and the one that carries out the load make four updates: the
    // load comes after the updates of its frame. The survivor does not wake again in the new
    // scene, so its awake count stays at one.
    EXPECT_EQ(keeper->updates, 4);
    EXPECT_EQ(keeper->awakes, 1);
    backend.step();
    EXPECT_EQ(keeper->updates, 5);
    EXPECT_NE(e.find("Other"), nullptr);
    EXPECT_EQ(e.find("Keeper"), keeper->game_object());
}

TEST(SceneLoad, MarkingAChildKeepsItsRootAndTheChild) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    e.register_scene("One", [](Engine& engine) {
        GameObject& holder = engine.create_object("Holder");
        GameObject& keeper = holder.add_child("Keeper");
        keeper.add_component<Counter>();
        engine.dont_destroy_on_load(keeper);
        // The mark reaches the root at once, before the load has finished. A child could not
        // outlive a root that was destroyed with its scene.
        EXPECT_TRUE(holder.survives_scene_changes());
    });
    e.register_scene("Two", [](Engine& engine) { engine.create_object("Other"); });
    e.load_scene_now("One");
    backend.step();
    Ref<Counter> keeper(e.find("Keeper")->get_component<Counter>());

    e.load_scene("Two");
    backend.step();
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->game_object()->parent(), e.find("Holder"));
    // One update comes from the frame before the request and one from the frame that loads "Two".
    EXPECT_EQ(keeper->updates, 2);
    EXPECT_EQ(keeper->awakes, 1);
}

// A run-long class: the first object to wake becomes Instance and survives, a later one
// destroys itself in awake.
class RunLong : public Behaviour {
public:
    // Being static, this handle outlasts each test's engine, so the test clears it both before and
    // after its run. A handle tests as false once its object is destroyed, which lets a new object
    // take the place.
    static Ref<RunLong> Instance;
    static int starts;
    void awake() override {
        if (Instance && Instance.get() != this) {
            engine().destroy(*game_object());
            // Without this return the duplicate would go on to make itself the Instance and mark
            // itself as a survivor, although it has just been destroyed.
            return;
        }
        Instance = Ref<RunLong>(this);
        engine().dont_destroy_on_load(*game_object());
    }
    void start() override { ++starts; }
};
Ref<RunLong> RunLong::Instance;
int RunLong::starts = 0;

TEST(SceneLoad, SecondObjectOfARunLongClassNeverStarts) {
    RunLong::Instance.reset();
    RunLong::starts = 0;
    HeadlessBackend backend;
    Engine& e = backend.engine();
    e.register_scene(
        "Menu", [](Engine& engine) { engine.create_object("Settings").add_component<RunLong>(); });
    e.load_scene_now("Menu");
    backend.step();
    RunLong* first = RunLong::Instance.get();
    ASSERT_NE(first, nullptr);

    // Loading the same scene again builds a second "Settings" beside the surviving one. The load
    // falls at the end of the first of these three frames, which leaves two more in which a
    // duplicate could wrongly start.
    e.load_scene("Menu");
    backend.step_frames(3);
    EXPECT_EQ(RunLong::starts, 1);
    EXPECT_EQ(RunLong::Instance.get(), first);
    int settings_objects = 0;
    e.for_each_object([&](GameObject& object) {
        settings_objects += object.name() == "Settings" ? 1 : 0;
        return true;
    });
    EXPECT_EQ(settings_objects, 1);
    RunLong::Instance.reset();
}

// --- Destroy ------------------------------------------------------------------------------

// Counts destructions, so that a test sees when the memory is freed.
class Tracked : public Component {
public:
    // The counter belongs to the test and must outlive the component, because the destructor
    // increments it through the stored pointer.
    explicit Tracked(int& freed) : freed_(&freed) {}
    ~Tracked() override { ++*freed_; }

private:
    int* freed_;
};

TEST(Destroy, DestroyedObjectIsAbsentAtOnceAndFreedAtFrameEnd) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    int freed = 0;
    GameObject& target = e.create_object("Target");
    target.add_component<Tracked>(freed);
    GameObject& child = target.add_child("Child");
    Ref<GameObject> object_ref(&target);
    Ref<GameObject> child_ref(&child);
    Ref<Tracked> component_ref(target.get_component<Tracked>());
    // The engine's handles tell whether the object still counts as live, while this standard weak
    // pointer tells whether its memory is still held. Between destroy and the frame's end the two
    // must disagree.
    std::weak_ptr<GameObject> memory = target.weak_from_this();

    // Destroying the parent takes the child with it, so every lookup and handle below fails at
    // once for both, while the destructor has not yet run.
    e.destroy(target);
    EXPECT_EQ(e.find("Target"), nullptr);
    EXPECT_EQ(e.find("Child"), nullptr);
    EXPECT_EQ(e.find_first_of_kind<Tracked>(), nullptr);
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(component_ref);
    EXPECT_FALSE(memory.expired());
    EXPECT_EQ(freed, 0);

    backend.step();
    EXPECT_TRUE(memory.expired());
    EXPECT_EQ(freed, 1);
}

TEST(Destroy, HandleToAnUnsharedObjectIsEmptyRatherThanAnError) {
    HeadlessBackend backend;
    // This object is a local variable with no shared owner, so there is no shared ownership for a
    // handle to follow. Making the handle must give an empty one and not throw.
    GameObject loose(backend.engine(), "Loose");
    Ref<GameObject> handle(&loose);
    EXPECT_FALSE(handle);
}

TEST(Destroy, DestroyedComponentIsAbsentAtOnceAndFreedAtFrameEnd) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    int freed = 0;
    GameObject& holder = e.create_object("Holder");
    Tracked& tracked = holder.add_component<Tracked>(freed);
    Ref<Tracked> ref(&tracked);

    e.destroy(tracked);
    EXPECT_EQ(holder.get_component<Tracked>(), nullptr);
    EXPECT_EQ(e.find_first_of_kind<Tracked>(), nullptr);
    EXPECT_FALSE(ref);
    // Destroying a component leaves its object in place: the holder is still found, and only loses
    // the component.
    EXPECT_EQ(e.find("Holder"), &holder);
    EXPECT_EQ(freed, 0);
    backend.step();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(holder.components().size(), 0u);
}

// Destroys its targets during update; may name itself.
class Destroyer : public Behaviour {
public:
    std::vector<Ref<GameObject>> targets;
    int updates = 0;
    void update() override {
        ++updates;
        for (const Ref<GameObject>& target : targets) {
            // Destroying one target can take others with it, so each handle is looked up only when
            // its turn comes, and one that has gone empty is passed over.
            if (GameObject* live = target.get()) {
                engine().destroy(*live);
            }
        }
    }
};

TEST(Destroy, DestroyingObjectsDuringUpdateIsSafe) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    e.register_scene("S", [](Engine& engine) {
        GameObject& before = engine.create_object("Before");
        before.add_component<Counter>();
        GameObject& self = engine.create_object("Self");
        Destroyer& destroyer = self.add_component<Destroyer>();
        GameObject& after = engine.create_object("After");
        after.add_component<Counter>();
        GameObject& nested = after.add_child("Nested");
        nested.add_component<Counter>();
        // The order covers several cases: an object whose update is still to come, one that has
        // already updated, the destroyer itself, and a child that went with its parent. The loop
        // still reads its own targets after destroying itself, which works because memory is kept
        // until the frame's end.
        destroyer.targets = {Ref<GameObject>(&after), Ref<GameObject>(&before),
                             Ref<GameObject>(&self), Ref<GameObject>(&nested)};
    });
    e.load_scene_now("S");
    Ref<Counter> before(e.find("Before")->get_component<Counter>());
    Ref<Counter> after(e.find("After")->get_component<Counter>());
    backend.step();
    // "Before" updated ahead of the destroyer; "After" was destroyed before its turn.
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);
    int live = 0;
    e.for_each_object([&](GameObject&) {
        ++live;
        return true;
    });
    EXPECT_EQ(live, 0);
    // Two more frames run over the emptied tree, to show that nothing left over from the destroyed
    // objects is still updated.
    backend.step_frames(2);
}

// --- Lookups ------------------------------------------------------------------------------

TEST(Lookups, FindSkipsHiddenObjects) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    // The hidden "X" comes first in the scene, so finding the second one proves that the search
    // goes on past a hidden match instead of stopping at it.
    GameObject& hidden = e.create_object("X");
    hidden.set_active(false);
    GameObject& shown = e.create_object("X");
    GameObject& hidden_parent = e.create_object("P");
    hidden_parent.add_child("Y");
    hidden_parent.set_active(false);

    EXPECT_EQ(e.find("X"), &shown);
    // "Y" was never hidden itself; its parent's flag alone keeps it from being found.
    EXPECT_EQ(e.find("Y"), nullptr);
    EXPECT_EQ(e.find("P"), nullptr);
    shown.set_active(false);
    EXPECT_EQ(e.find("X"), nullptr);
    hidden.set_active(true);
    EXPECT_EQ(e.find("X"), &hidden);
}

TEST(Lookups, ChildIndicesCountHiddenChildren) {
    HeadlessBackend backend;
    Engine& e = backend.engine();
    GameObject& canvas = e.create_object("Canvas");
    for (int i = 0; i < 4; ++i) {
        GameObject& page = canvas.add_child("Page" + std::to_string(i));
        page.set_active(i != 3);  // the fourth page, the target, is hidden
        for (int j = 0; j < 3; ++j) {
            page.add_child("Item" + std::to_string(i) + std::to_string(j)).set_active(j != 0);
        }
    }
    EXPECT_EQ(canvas.child_count(), 4);
    ASSERT_NE(canvas.child(3), nullptr);
    EXPECT_EQ(canvas.child(3)->name(), "Page3");
    ASSERT_NE(canvas.child(3)->child(2), nullptr);
    // The first item of each page is hidden. If hidden children were skipped, "Item32" would sit
    // at index 1 and index 2 would be empty.
    EXPECT_EQ(canvas.child(3)->child(2)->name(), "Item32");
    // An index past the end or below zero gives a null pointer, so a caller can probe without
    // checking the count first.
    EXPECT_EQ(canvas.child(4), nullptr);
    EXPECT_EQ(canvas.child(-1), nullptr);
    // A destroyed child no longer counts.
    e.destroy(*canvas.child(0));
    // The count drops without a frame, and the later children move down by one: "Page3" goes from
    // index 3 to index 2.
    EXPECT_EQ(canvas.child_count(), 3);
    EXPECT_EQ(canvas.child(2)->name(), "Page3");
}

// --- Tasks --------------------------------------------------------------------------------

// Destroyed with the coroutine frame that holds it.
struct FrameGuard {
    int* destroyed;
    // The increment has no null check, so whoever creates a Waiter must set frames_destroyed
    // before its awake starts the task.
    ~FrameGuard() { ++*destroyed; }
};

class Waiter : public Behaviour {
public:
    double wait = 1.0;
    int waits = 1;  // how many waits before the task ends; -1: it never ends
    std::vector<long> resumed_frames;
    std::vector<double> resumed_times;
    int steps = 0;
    int* frames_destroyed = nullptr;
    int* outside_steps = nullptr;  // counts steps where the test can read it after the free

    void awake() override { start_task(run()); }

    Task run() {
        // The guard lives in the coroutine's frame. It is destroyed when the task runs to its end
        // and also when a task still suspended in a wait is discarded, so one counter covers both.
        FrameGuard guard{frames_destroyed};
        for (int done = 0; waits < 0 || done < waits; ++done) {
            // Steps are counted before the wait and resumes after it. A task that is waiting has
            // therefore taken one step more than it has resumed: right after the load that is one
            // step and no resume.
            ++steps;
            if (outside_steps != nullptr) {
                ++*outside_steps;
            }
            co_await WaitSeconds{wait};
            resumed_frames.push_back(engine().frame_count());
            resumed_times.push_back(engine().time());
        }
    }
};

// Two one-second waits in a row: each resumes on the first frame at or after one second from
// the frame where it began.
struct WaitCase {
    const char* name;
    double dt;
    long first_frame;
    long second_frame;
};

class TaskWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(TaskWait, EachWaitResumesOnTheFirstFrameAtOrAfterItsEnd) {
    const WaitCase param = GetParam();
    HeadlessBackend backend(headless::HeadlessConfig{param.dt});
    int frames_destroyed = 0;
    Engine& e = backend.engine();
    e.register_scene("S", [&](Engine& engine) {
        Waiter& waiter = engine.create_object("W").add_component<Waiter>();
        waiter.frames_destroyed = &frames_destroyed;
        waiter.waits = 2;
    });
    e.load_scene_now("S");
    Waiter* waiter = e.find("W")->get_component<Waiter>();
    EXPECT_EQ(waiter->steps, 1);  // the first step ran at once
    for (long frame = 1; frame < param.second_frame; ++frame) {
        backend.step();
        // With steps of 0.3 the loop expects no resume in frames 1 to 3 and one in frames 4 to 7.
        // Frame 8 is stepped after the loop, where both resumes are compared.
        const std::size_t expected_resumes = frame < param.first_frame ? 0u : 1u;
        ASSERT_EQ(waiter->resumed_frames.size(), expected_resumes) << "at frame " << frame;
    }
    backend.step();
    ASSERT_EQ(waiter->resumed_frames, (std::vector<long>{param.first_frame, param.second_frame}));
    const double first = waiter->resumed_times[0];
    const double second = waiter->resumed_times[1];
    // Each pair of bounds says that the wait was over on this frame and not yet on the one before.
    // With steps of 0.3 the first resume comes at 1.2, and 1.2 - 0.3 = 0.9 is still below 1.0. The
    // small tolerance allows for rounding, as most of these steps have no exact binary value.
    EXPECT_GE(first, 1.0 - 1e-9);
    EXPECT_LT(first - param.dt, 1.0);
    EXPECT_GE(second - first, 1.0 - 1e-9);
    EXPECT_LT(second - param.dt - first, 1.0);
    EXPECT_EQ(frames_destroyed, 1);  // the finished task was freed at that frame's end
}

// The second wait counts from the frame that resumed the first, not from the ideal time. With
// steps of 0.3 the first ends at 1.2, so the second is due at 2.2 and resumes on frame 8 at 2.4;
// counted from 1.0 it would resume on frame 7 at 2.1. With 0.07 the times are 1.05 and 2.10, on
// frames 15 and 30.
INSTANTIATE_TEST_SUITE_P(Steps, TaskWait,
                         ::testing::Values(WaitCase{"sixtieths", 1.0 / 60.0, 60, 120},
                                           WaitCase{"tenths_0_3", 0.3, 4, 8},
                                           WaitCase{"hundredths_0_07", 0.07, 15, 30},
                                           WaitCase{"thirtieths", 1.0 / 30.0, 30, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The next task time is the earliest wake of the waiting tasks: it follows each wait as it
// begins, skips a task whose behaviour is destroyed and is none once no task waits.
TEST(NextTaskTime, TheEarliestWaitOfALiveTaskOrNone) {
    // A step of 0.25 is exact in binary, so the times below add up without rounding.
    HeadlessBackend backend(headless::HeadlessConfig{0.25});
    int frames_destroyed = 0;
    Engine& e = backend.engine();
    EXPECT_FALSE(e.next_task_time().has_value());
    e.register_scene("S", [&](Engine& engine) {
        Waiter& slow = engine.create_object("Slow").add_component<Waiter>();
        slow.wait = 2.0;
        slow.frames_destroyed = &frames_destroyed;
        Waiter& quick = engine.create_object("Quick").add_component<Waiter>();
        quick.frames_destroyed = &frames_destroyed;
        quick.wait = 0.5;
        quick.waits = 2;
    });
    e.load_scene_now("S");
    ASSERT_TRUE(e.next_task_time().has_value());
    // Both tasks began their waits during the load at time zero, due at 2.0 and 0.5, and the
    // earlier one is reported.
    EXPECT_DOUBLE_EQ(*e.next_task_time(), 0.5);
    backend.step_frames(2);  // the quick task wakes at 0.5 and waits until 1.0
    EXPECT_DOUBLE_EQ(*e.next_task_time(), 1.0);
    backend.step_frames(2);  // the quick task has ended
    EXPECT_DOUBLE_EQ(*e.next_task_time(), 2.0);
    e.destroy(*e.find("Slow"));
    // The destroyed behaviour's task stops counting at once; no frame has run since the destroy.
    EXPECT_FALSE(e.next_task_time().has_value());
}

class TaskOwnerEnd : public ::testing::TestWithParam<bool> {};

// Destroying the behaviour's object (true) or the behaviour alone (false) ends its task.
TEST_P(TaskOwnerEnd, TaskEndsWithItsBehaviour) {
    const bool destroy_object = GetParam();
    HeadlessBackend backend(headless::HeadlessConfig{0.1});
    int frames_destroyed = 0;
    int steps = 0;
    Engine& e = backend.engine();
    e.register_scene("S", [&](Engine& engine) {
        Waiter& waiter = engine.create_object("W").add_component<Waiter>();
        waiter.frames_destroyed = &frames_destroyed;
        waiter.outside_steps = &steps;
        // The wait is as long as one frame, so the endless task takes one step per frame.
        waiter.wait = 0.1;
        waiter.waits = -1;
    });
    e.load_scene_now("S");
    Waiter* waiter = e.find("W")->get_component<Waiter>();
    backend.step_frames(3);
    // One step ran during the load and one in each of the three frames.
    EXPECT_EQ(steps, 4);

    if (destroy_object) {
        e.destroy(*waiter->game_object());
    } else {
        e.destroy(*waiter);
    }
    // As with objects and components, the task's frame is kept until the end of the engine's
    // frame.
    EXPECT_EQ(frames_destroyed, 0);
    // The waiter's memory goes in this step, so its pointer must not be used afterwards. The
    // checks below read the test's own counters instead.
    backend.step();
    EXPECT_EQ(steps, 4);             // no further step
    EXPECT_EQ(frames_destroyed, 1);  // and the coroutine frame was freed
    backend.step_frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(frames_destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Owners, TaskOwnerEnd, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "object_destroyed" : "behaviour_destroyed");
});

}  // namespace
}  // namespace engine::testing
