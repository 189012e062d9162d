// The report to chat: its text, the settings it needs, and the whole exchange against a chat
// service of our own on the loopback address (it answers "conversations.info" and
// "chat.postMessage" as the real one does and records what it receives): a report sent, sent
// twice, a wrong channel code, a server that refuses, one that never answers, none at all, and a
// token not of the service's form. The game's frames go on throughout.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "EditorKit.h"
#include "engine/core/Log.h"
#include "game/editor/ChatReport.h"
#include "game/editor/ChatSettings.h"
#include "game/editor/InGameEditor.h"
#include "game/editor/MembersEditor.h"
#include "game/editor/MessagePanel.h"

using namespace Tarvex::Analysis;

namespace {

// Five groups joined by hyphens: four letters, 10, 12 and 12 digits, then 32 hex digits. With the
// four hyphens that makes 74 characters.
const std::string kToken = "tokn-1234567890-123456789012-123456789012-0123456789abcdef0123456789abcdef";

TEST(ChatSettings, TakesOnlyTokensOfTheServiceFormAndSafeEndpoints) {
    EXPECT_EQ(kToken.size(), 74u);
    EXPECT_TRUE(ChatSettings::IsTokenForm(kToken));
    // Each entry breaks one part of the form: empty, one character short, one too long, a wrong
    // prefix, an underscore for the first hyphen, a last character that is not hex, and the right
    // length with no groups at all.
    for (const std::string& bad : {std::string(""), kToken.substr(1), kToken + "0", "tok1" + kToken.substr(4),
                                   "tokn_" + kToken.substr(5), kToken.substr(0, 73) + "g", std::string(74, 'a')})
        EXPECT_FALSE(ChatSettings::IsTokenForm(bad)) << bad;
    EXPECT_TRUE(ChatSettings::IsEndpointSafe("https://chat.example/api/"));
    // Plain HTTP is accepted on the loopback address, where nothing leaves the machine. The scheme
    // still counts there: ftp to the same address is refused below.
    EXPECT_TRUE(ChatSettings::IsEndpointSafe("http://127.0.0.1:8080"));
    EXPECT_FALSE(ChatSettings::IsEndpointSafe("http://chat.example/api/")) << "a token never crosses a network in clear";
    EXPECT_FALSE(ChatSettings::IsEndpointSafe("ftp://127.0.0.1/"));
    EXPECT_FALSE(ChatSettings::IsEndpointSafe("not a url"));
    ChatSettings s;
    // With a trailing slash, without one, or with the host alone, the result is the same address,
    // so MethodUrl has to add whichever part is missing.
    for (const char* e : {"https://chat.example/api/", "https://chat.example/api", "https://chat.example"}) {
        s.endpoint = e;
        EXPECT_EQ(s.MethodUrl("chat.postMessage"), "https://chat.example/api/chat.postMessage") << e;
    }
}

TEST(ChatReport, HeadsEachObjectAndTypeAndAlignsTheChangedFields) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The
    // weekday is set by hand because nothing here works it out from the date. Hour 19 prints as 7
    // PM, and minute 5 is padded to 05.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_wday = 4;
    t.tm_hour = 19;
    t.tm_min = 5;
    EXPECT_EQ(ReportDate(t), "Thursday, December 24, 2026 7:05 PM");
    // The first two rows share an object and a type, so they come under one pair of headings; the
    // third adds only a new type heading. The last member marks a colour, which is printed without
    // its final two digits: #0000FFFF becomes #0000FF.
    const std::vector<ReportLine> lines = {
        {"Pelvis", "RZ_Helper", "force", "5", "3.5", false},
        {"Pelvis", "RZ_Helper", "forceType", "Impulse", "Acceleration", false},
        {"Pelvis", "RagdollSkin", "tint", "#0000FFFF", "#FF0000FF", true},
    };
    // Names are padded to the longest in the whole report, not within their type. "forceType" has
    // nine characters, so "tint" gets five extra spaces although it stands under another heading.
    const std::string expected =
        "Hi\n\nModifications sended the\nThursday, December 24, 2026 7:05 PM\nOn the project *Somersault*\n\n"
        "\n\n\n*Pelvis*\n"
        "\n\n_RZ_Helper.cpp_\n"
        "force     == 5      (instead of 3.5)\n"
        "forceType == Impulse      (instead of Acceleration)\n"
        "\n\n_RagdollSkin.cpp_\n"
        "tint      == #0000FF      (instead of #FF0000)\n"
        "\n\n---\nFantastic!";
    EXPECT_EQ(BuildReport("Hi", ReportDate(t), "Somersault", lines, "", "Fantastic!", ".cpp"), expected)
        << "no sender block for an empty message";
    const std::string withMessage = BuildReport("Hi", "d", "P", lines, "try this", "Bye", ".cpp");
    EXPECT_NE(withMessage.find("\n\n*This is a message from the sender :*\ntry this\n\n---\nBye"), std::string::npos);
    // These counts pin both tables, so adding or removing a sentence means changing them here too.
    EXPECT_EQ(introSentences.size(), 29u);
    EXPECT_EQ(outroSentences.size(), 26u);
    EXPECT_EQ(introSentences[15], "Knock knock\u2026 who\u2019s there?\u2026 An Update!");
    const std::string lastEnd = "\u2015 Teodor Quill :knife:";
    // Compares only the tail of the last sentence, which also shows that its dash survives as
    // UTF-8.
    EXPECT_EQ(outroSentences.back().substr(outroSentences.back().size() - lastEnd.size()), lastEnd);
}

// The chat service: answers the two methods like the real one, records every form it gets.
class ChatService {
public:
    // answer replies by the rules in the handler, refuse returns status 503 to everything, and
    // silent holds each request open for longer than the panel is willing to wait.
    enum class Mode { answer, refuse, silent };
    explicit ChatService(Mode mode) : mode(mode) {
        // Shared by both routes and run on the server's threads. It captures this, so the object
        // must stay where it was built for as long as the server runs.
        auto handle = [this](const httplib::Request& req, httplib::Response& res, const std::string& method) {
            {
                // Held only while the form is recorded. Keeping it through the silent wait below
                // would block Received for just as long.
                std::lock_guard<std::mutex> lock(m);
                std::map<std::string, std::string> form;
                for (auto& [k, v] : req.params) form[k] = v;
                // The @ keeps these two notes apart from the form's own fields, such as token and
                // channel.
                form["@method"] = method;
                form["@contentType"] = req.get_header_value("Content-Type");
                received.push_back(form);
            }
            // The this-> is needed: inside the constructor a plain mode names the parameter, which
            // the lambda does not capture.
            if (this->mode == Mode::refuse) {
                res.status = 503;
                res.set_content(R"({"ok":false,"error":"service_unavailable"})", "application/json");
                return;
            }
            if (this->mode == Mode::silent) {
                // Up to 100 waits of 20 ms, or 2 s, against the panel's timeout of 0.5 s. Checking
                // the flag on each turn keeps the destructor from waiting out the rest.
                for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return;
            }
            // Checked ahead of the channel, for both methods. The error goes out with status 200,
            // so the client has to read the "ok" member and cannot rely on the status.
            if (req.get_param_value("token") != kToken) {
                res.set_content(R"({"ok":false,"error":"invalid_auth"})", "application/json");
            } else if (method == "conversations.info") {
                if (req.get_param_value("channel") == "C0TUNING1") res.set_content(R"({"ok":true,"channel":{"id":"C0TUNING1","name":"tuning"}})", "application/json");
                else res.set_content(R"({"ok":false,"error":"channel_not_found"})", "application/json");
            } else if (req.get_param_value("channel") != "C0TUNING1") {
                res.set_content(R"({"ok":false,"error":"channel_not_found"})", "application/json");  // with status 200
            } else {
                res.set_content(R"({"ok":true,"channel":"C0TUNING1","ts":"1.2"})", "application/json");
            }
        };
        server.Post("/api/conversations.info", [handle](const httplib::Request& q, httplib::Response& r) { handle(q, r, "conversations.info"); });
        server.Post("/api/chat.postMessage", [handle](const httplib::Request& q, httplib::Response& r) { handle(q, r, "chat.postMessage"); });
        // The system picks a free port, so runs side by side do not collide. Binding here, before
        // the thread starts, means the port is known as soon as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it gets its own thread. The
        // wait that follows keeps a test from sending before the server is running.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ChatService() {
        // The order matters. The flag releases a silent handler, stop ends the listening call, and
        // only then can the join return. Destroying the thread unjoined would terminate the
        // program.
        stopping = true;
        server.stop();
        thread.join();
    }
    // Returns a copy made under the lock, so the caller can read it while the server goes on
    // recording.
    std::vector<std::map<std::string, std::string>> Received() {
        std::lock_guard<std::mutex> lock(m);
        return received;
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port) + "/api/"; }
    int port = 0;

private:
    Mode mode;
    std::atomic<bool> stopping{false};
    httplib::Server server;
    std::thread thread;
    std::mutex m;
    std::vector<std::map<std::string, std::string>> received;
};

// A component with one reflected number for the editor to change. Its starting value of 3.5 is the
// one the report gives as "instead of".
class Tuned : public eng::Component {
    ENG_COMPONENT(Tuned, eng::Component)
public:
    float force = 3.5f;
    static void Reflect(eng::TypeBuilder<Tuned>& t) { t.Field("force", &Tuned::force); }
};

// A running editor with the chat page, one object to tune and the settings file the panel needs.
// An empty endpoint writes no file. The constructor returns with the editor open, which Modify and
// ToChat rely on.
struct Desk {
    explicit Desk(const std::string& endpoint, const std::string& token = kToken) {
        // Keeps the result independent of whatever the machine running the tests has set.
        unsetenv("SOMERSAULT_CHAT_ENDPOINT");
        unsetenv("SOMERSAULT_CHAT_TOKEN");
        // Written before the rig starts on this directory. The stream is a temporary, so it is
        // closed and the file complete at the end of this statement.
        if (!endpoint.empty()) std::ofstream(dir.path / "chat.json") << nlohmann::json{{"endpoint", endpoint}, {"token", token}}.dump();
        rig = std::make_unique<editortest::Rig>(dir.Str());
        eng::Log::SetQuiet(true);
        eng::RegisterType<Tuned>();
        root = rig->Prefab("prefabs/editor/InGameEditor.json");
        editor = root->GetComponent<InGameEditor>();
        panel = root->FindChild("MainMenu/ChatPage")->GetComponent<MessagePanel>();
        // Short enough to keep the silent case quick, and well under the 2 s the service can hold
        // a request.
        panel->timeoutSeconds = 0.5;
        eng::GameObject* body = rig->engine->world.CreateObject("Pelvis");
        target = body->AddComponent<Tuned>();
        // Points the editor at the component and exposes its one variable, which becomes the first
        // row that Modify edits.
        auto* access = body->AddComponent<ScriptAccess>();
        access->script = eng::Handle<eng::Component>(target);
        VariableFields e;
        e.nameVariable = "force";
        e.exposed = true;
        access->variableFields = {e};
        rig->Frame();
        editor->OpenInGameEditor();
        rig->Frame();
    }
    void Modify() {
        ElementMember* row = MembersEditor::Live()->elementMembers.at(0).Get();
        // Setting the text this way raises no change event, so the write to the component has to
        // be called by hand.
        row->inputField->SetTextWithoutNotify("5");
        row->WriteInputField();
    }
    void ToChat() {
        rig->Click(root->FindChild("MainMenu/ChatTab"));
        rig->Frame();
    }
    void EnterCode(const std::string& code) {
        panel->slackCode->SetTextWithoutNotify(code);
        // Starts the channel check and returns; the answer is picked up in later frames, so
        // callers follow this with Await or Settle.
        panel->SetSlackCode();
    }
    // Runs frames (the game goes on) until the panel has shown `count` notices; the last one.
    std::string Await(size_t count) {
        // The sleep gives the network and the timeout real time to move on. 600 turns of at least
        // 5 ms allow 3 s or more, several times the panel's 0.5 s timeout.
        for (int i = 0; i < 600 && Results().size() < count; ++i) {
            rig->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The count runs from the start of the desk, not from the last call: Await(2) gives the
        // second notice ever shown. Falling short gives "none", which then appears in the failed
        // comparison.
        return Results().size() >= count ? Results()[count - 1] : "none";
    }
    // Lets pending answers arrive without expecting a notice.
    void Settle(int frames = 60) {
        // The default of 60 turns lasts at least 0.3 s.
        for (int i = 0; i < frames; ++i) {
            rig->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Reads the notices back from the rig's trace lines, oldest first, so a test can check their
    // order as well as their text.
    std::vector<std::string> Results() {
        std::vector<std::string> out;
        for (auto& l : rig->lines)
            if (l["event"] == "chat_report") out.push_back(l["result"]);
        return out;
    }
    bool Shown(const char* notice) { return root->FindChild(std::string("MainMenu/ChatPage/") + notice)->ActiveSelf(); }
    // Declared ahead of the rig, so the directory is removed only after the engine using it has
    // been destroyed.
    kit::TempDir dir;
    std::unique_ptr<editortest::Rig> rig;
    eng::GameObject* root;
    InGameEditor* editor;
    MessagePanel* panel;
    Tuned* target;
};

TEST(MessagePanel, PostsTheReportOnceToAConfirmedChannelWithTheTokenOnlyInTheRequest) {
    // Declared before the desk and so destroyed after it: the server outlives the panel that talks
    // to it.
    ChatService chat(ChatService::Mode::answer);
    eng::LogCapture log;
    Desk d(chat.Endpoint());
    ASSERT_TRUE(d.editor->canSlack);
    d.ToChat();
    EXPECT_FALSE(d.root->FindChild("MainMenu/ChatPage/Send")->ActiveSelf()) << "no channel yet";
    // Calls the handler directly, as the button is hidden. The attempt stops at
    // "no_modifications", which becomes the first notice, so the real send further down is awaited
    // as the second.
    d.panel->SendButton();
    EXPECT_EQ(d.Results(), std::vector<std::string>{"no_modifications"});
    d.Modify();
    d.EnterCode("C0TUNING1");
    // A check that succeeds adds no notice, so there is nothing for Await to count and a fixed run
    // of frames is used.
    d.Settle();
    EXPECT_EQ(d.panel->receiverName->text, "tuning");
    EXPECT_TRUE(d.root->FindChild("MainMenu/ChatPage/Send")->ActiveSelf());
    EXPECT_EQ(d.editor->slackCode, "C0TUNING1") << "remembered for the next opening";
    d.panel->freeMessage->SetTextWithoutNotify("feels better");
    d.rig->Click(d.root->FindChild("MainMenu/ChatPage/Send"));
    EXPECT_EQ(d.Await(2), "sent");
    EXPECT_TRUE(d.Shown("Sent"));
    // The refusal is recorded within this call, with no frame in between, since nothing needs to
    // be asked of the server.
    d.panel->SendButton();
    EXPECT_EQ(d.Results().back(), "already_sent");
    // Gives a stray second post time to arrive before the requests are counted.
    d.Settle(10);

    const auto got = chat.Received();
    ASSERT_EQ(got.size(), 2u) << "one channel check, one post; the second send posts nothing";
    EXPECT_EQ(got[0].at("@method"), "conversations.info");
    EXPECT_EQ(got[0].at("channel"), "C0TUNING1");
    const auto& post = got[1];
    EXPECT_EQ(post.at("@method"), "chat.postMessage");
    EXPECT_EQ(post.at("@contentType"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.at("token"), kToken);
    EXPECT_EQ(post.at("channel"), "C0TUNING1");
    const std::string& text = post.at("text");
    EXPECT_NE(text.find("Modifications sended the\n"), std::string::npos);
    EXPECT_NE(text.find("On the project *Somersault*"), std::string::npos);
    // Matched as one block to pin the blank lines between headings. With a single field there is
    // no padding.
    EXPECT_NE(text.find("\n\n\n*Pelvis*\n\n\n_Tuned.cpp_\nforce == 5      (instead of 3.5)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("*This is a message from the sender :*\nfeels better\n"), std::string::npos);
    EXPECT_NE(text.find("\n---\n"), std::string::npos);
    bool knownGreeting = false;
    // Any of the opening sentences may have been used, so each is tried. rfind with position 0
    // matches only at the very start of the text.
    for (const auto& g : introSentences) knownGreeting |= text.rfind(g + "\n\n", 0) == 0;
    EXPECT_TRUE(knownGreeting);

    // Searches for the token's first letters only, so a shortened token would be caught as well as
    // a whole one.
    for (auto& l : d.rig->lines) EXPECT_EQ(l.dump().find("tokn"), std::string::npos) << "no token in the trace";
    for (auto& e : log.Entries()) EXPECT_EQ(e.message.find("tokn"), std::string::npos) << "no token in the log";
    for (auto& l : d.rig->lines) EXPECT_EQ(l.dump().find("feels better"), std::string::npos) << "no message in the trace";
}

TEST(MessagePanel, EveryFailureShowsItsNoticeAndTheGameRunsOn) {
    struct Case {
        const char* name;
        ChatService::Mode mode;
        bool server;
        const char* code;
        std::string token;
        const char* checkResult;  // the notice of the channel check
        const char* sendResult;   // and of a send tried anyway
    };
    const Case cases[] = {
        {"wrong code", ChatService::Mode::answer, true, "C0NOPE", kToken, "wrong_code", "wrong_code"},
        {"refusing server", ChatService::Mode::refuse, true, "C0TUNING1", kToken, "network_issue", "network_issue"},
        {"silent server", ChatService::Mode::silent, true, "C0TUNING1", kToken, "network_issue", "network_issue"},
        {"no server", ChatService::Mode::answer, false, "C0TUNING1", kToken, "network_issue", "network_issue"},
        {"malformed token", ChatService::Mode::answer, true, "C0TUNING1", "tokn-123", "network_issue", "network_issue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ChatService> chat = std::make_unique<ChatService>(c.mode);
        // Taken before the server may be destroyed below, so the "no server" case aims at a port
        // that was in use a moment ago and now has no listener.
        const std::string endpoint = chat->Endpoint();
        if (!c.server) chat.reset();  // nothing listens on that port any more
        Desk d(endpoint, c.token);
        d.ToChat();
        // Without a change to report, the send below would stop at "no_modifications" and never
        // reach the failure under test.
        d.Modify();
        const int64_t frameBefore = d.rig->engine->time.frameCount;
        d.EnterCode(c.code);
        EXPECT_EQ(d.Await(1), c.checkResult);
        EXPECT_FALSE(d.root->FindChild("MainMenu/ChatPage/Send")->ActiveSelf());
        EXPECT_TRUE(d.editor->slackCode.empty()) << "a code that failed is not remembered";
        // Called directly, as the failed check leaves the button hidden. The attempt must show a
        // notice of its own, the second one, and not pass over in silence.
        d.panel->SendButton();
        EXPECT_EQ(d.Await(2), c.sendResult);
        EXPECT_FALSE(d.panel->isSent) << "the tester can try again";
        // A malformed token is turned down before any request, so its notice may come without a
        // frame passing. The other cases have to wait for the network.
        if (c.token == kToken) {
            EXPECT_GT(d.rig->engine->time.frameCount, frameBefore) << "frames went on while it waited";
        }
        // The pointer is null in the "no server" case, so it is tested first.
        if (chat && std::string(c.name) == "malformed token") {
            EXPECT_TRUE(chat->Received().empty()) << "refused before any request";
        }
    }
}

}  // namespace
