/*
 * Checks a channel code with the chat service and posts the list of modified fields to it.
 * SetSlackCode looks the code up, and the answer leads to DataLoaded, CodeError or NoDataFound,
 * which set the visible controls and the code remembered in the editor. SendButton then tests its
 * conditions, BuildMessage gathers the rows from the member editor, and SendMessage posts the
 * text. Both requests go through the shared ChatLink, whose Pump has to be called for answers to
 * arrive. InformationMessage is a notice that hides itself after a while.
 */
#include "game/editor/MessagePanel.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStatics.h"
#include "game/editor/ChatReport.h"
#include "game/editor/InGameEditor.h"
#include "game/editor/MembersEditor.h"

namespace Tarvex::Analysis {

ChatLink& ChatLink::Get() { return GameStatics::Get<ChatLink>(); }

eng::HttpClient& ChatLink::Client() {
    // The client is created on first use, so a run that never contacts the service never builds
    // one.
    if (!client) client = std::make_unique<eng::HttpClient>();
    return *client;
}

void ChatLink::Pump() {
    // Works only while a request is waiting. Each Post is paired with an increment of inFlight,
    // and its callback takes that back.
    if (inFlight > 0 && client) client->Pump();
}

// Loads the settings anew at each call, so an edit to them takes effect at the next check or send.
ChatSettings MessagePanel::Settings() const { return ChatSettings::Load(gameObject->GetWorld().GetEngine().config.dataDir); }

void MessagePanel::Start() {
    eng::Handle<MessagePanel> self(this);
    if (eng::GameObject* go = sendButton.Get())
        if (auto* b = go->GetComponent<eng::Button>()) b->onClick.AddListener([self] {
                if (MessagePanel* p = self.Get()) p->SendButton();
            });
    // The text passed by the event is ignored; SetSlackCode reads the box itself, so OnEnable can
    // call it too.
    if (eng::InputField* f = slackCode.Get()) f->onEndEdit.AddListener([self](const std::string&) {
            if (MessagePanel* p = self.Get()) p->SetSlackCode();
        });
}

void MessagePanel::OnEnable() {
    ResetAccess();
    InGameEditor* editor = InGameEditor::instance();
    if (eng::InputField* f = slackCode.Get(); f && editor) {
        f->SetTextWithoutNotify(editor->slackCode);
        // A remembered code is looked up again whenever the panel is shown, because ResetAccess
        // has just hidden the receiver.
        if (!editor->slackCode.empty()) SetSlackCode();
    }
}

void MessagePanel::ResetAccess() {
    for (auto* h : {&validCode, &loadingImage, &receiverPanel})
        if (eng::GameObject* go = h->Get()) go->SetActive(false);
}

// Shows one of the notice objects and traces the result word. The trace is written even if no
// notice object is assigned.
void MessagePanel::Notice(eng::Handle<eng::GameObject>& notice, const char* result) {
    if (eng::GameObject* go = notice.Get()) {
        go->SetActive(false);  // shown again: its timer starts over
        go->SetActive(true);
    }
    if (eng::Trace& trace = gameObject->GetWorld().GetEngine().trace; trace.Active()) trace.Emit("chat_report", {{"result", result}});
}

void MessagePanel::NoDataFound() {
    Notice(networkIssue, "network_issue");
    ResetAccess();
    // Forgets the code, so the next time the panel is shown it does not repeat a lookup that
    // failed.
    if (InGameEditor* editor = InGameEditor::instance()) editor->slackCode.clear();
}

// The code itself was refused: the receiver and the send button are hidden and the remembered code
// is dropped, so a new code has to be entered.
void MessagePanel::CodeError() {
    Notice(wrongCode, "wrong_code");
    for (auto* h : {&receiverPanel, &sendButton, &loadingImage})
        if (eng::GameObject* go = h->Get()) go->SetActive(false);
    if (InGameEditor* editor = InGameEditor::instance()) editor->slackCode.clear();
}

void MessagePanel::WaitForData() {
    // Hidden during the lookup, so nothing can be sent with the button until DataLoaded shows it
    // again.
    if (eng::GameObject* go = sendButton.Get()) go->SetActive(false);
    if (eng::GameObject* go = loadingImage.Get()) go->SetActive(true);
}

void MessagePanel::DataLoaded(const std::string& receiver) {
    // A successful lookup permits sending again, even if a report has already gone out.
    isSent = false;
    if (eng::Text* t = receiverName.Get()) t->text = receiver;
    for (auto* h : {&receiverPanel, &sendButton, &validCode})
        if (eng::GameObject* go = h->Get()) go->SetActive(true);
    if (eng::GameObject* go = loadingImage.Get()) go->SetActive(false);
    // Stores the code that was looked up, not the present text of the box, which may have been
    // edited while the request ran.
    if (InGameEditor* editor = InGameEditor::instance()) editor->slackCode = checkedCode;
}

void MessagePanel::UnPauseMenu() {
    if (eng::GameObject* go = sendButton.Get()) go->SetActive(false);
}

// The receiver lookup runs: a code is only taken once the service names its channel.
void MessagePanel::SetSlackCode() {
    ResetAccess();
    InGameEditor* editor = InGameEditor::instance();
    eng::InputField* box = slackCode.Get();
    const std::string code = box ? box->text : std::string();
    if (!editor || !editor->canSlack) {
        NoDataFound();
        return;
    }
    const ChatSettings settings = Settings();
    if (!settings.Usable()) {
        eng::Log::Warning("MessagePanel: " + settings.problem);
        NoDataFound();
        return;
    }
    // An empty box is not an error: the panel stays reset, with no notice and no request.
    if (code.empty()) return;
    checkedCode = code;
    WaitForData();
    // Numbers the lookups so that only the latest counts. If codes are entered twice, the requests
    // carry 1 and 2; when answer 1 arrives, checkSerial is already 2 and the answer is dropped.
    const int serial = ++checkSerial;
    eng::Handle<MessagePanel> self(this);
    ChatLink& link = ChatLink::Get();
    ++link.inFlight;
    link.Client().Post(settings.MethodUrl(urlConversationInfo), {{"token", settings.token}, {"channel", code}}, timeoutSeconds,
                       [self, serial](const eng::HttpResult& r) {
                           // Counted down before any return, so an answer that is dropped or finds
                           // the panel gone still releases its place in inFlight.
                           --ChatLink::Get().inFlight;
                           MessagePanel* p = self.Get();
                           if (!p || serial != p->checkSerial) return;
                           if (!r.ok) {
                               p->NoDataFound();
                               return;
                           }
                           // With exceptions turned off, a malformed body gives a discarded value.
                           // It is not an object, so it ends in CodeError like an unknown channel.
                           const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
                           const bool known = j.is_object() && j.contains("ok") && j["ok"] == true && j.contains("channel") && j["channel"].is_object();
                           if (!known) {
                               p->CodeError();
                               return;
                           }
                           const auto& ch = j["channel"];
                           // Falls back to the code itself when the answer holds no channel name.
                           p->DataLoaded(ch.contains("name") && ch["name"].is_string() ? ch["name"].get<std::string>() : p->checkedCode);
                       });
}

// Returns an empty string when there is no member editor or no modified row with a living target.
// Otherwise each such row gives one line with its object, type, label, present value and original
// value.
std::string MessagePanel::BuildMessage() {
    MembersEditor* members = MembersEditor::Live();
    if (!members) return {};
    std::vector<ReportLine> lines;
    for (ElementMember* m : members->GetModifiedMembers()) {
        ScriptAccess* access = m->scriptAccess.Get();
        eng::Component* target = access ? access->script.Get() : nullptr;
        if (!target) continue;
        // The last value marks colour rows, so BuildReport can tell them from other values.
        lines.push_back({target->gameObject->name, target->GetTypeInfo().name, m->Label(), m->GetActualValue(), m->originalValue,
                         m->variableType == ElementVariableType::colorField});
    }
    if (lines.empty()) return {};
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    std::tm now{};
    // A supplied clock replaces the system time, which makes the report's date controllable.
    if (clock) now = clock();
    else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    const std::string& greeting = introSentences[static_cast<size_t>(engine.random.Range(0, static_cast<int>(introSentences.size())))];
    const std::string& closing = outroSentences[static_cast<size_t>(engine.random.Range(0, static_cast<int>(outroSentences.size())))];
    eng::InputField* free = freeMessage.Get();
    return BuildReport(greeting, ReportDate(now), "Somersault", lines, free ? free->text : std::string(), closing,
                       MembersEditor::kScriptExtension);
}

// The checks run in a fixed order and the first that fails decides the notice: sending disabled,
// then nothing modified, then already sent. With no modifications after a delivery, the tester
// therefore sees the "no modifications" notice.
void MessagePanel::SendButton() {
    InGameEditor* editor = InGameEditor::instance();
    MembersEditor* members = MembersEditor::Live();
    if (!editor || !editor->canSlack) {
        Notice(networkIssue, "network_issue");
        return;
    }
    if (!members || !members->AreModifications()) {
        Notice(noModifications, "no_modifications");
        return;
    }
    if (isSent) {
        Notice(alreadySent, "already_sent");
        return;
    }
    eng::InputField* box = slackCode.Get();
    SendMessage(BuildMessage(), box ? box->text : std::string());
}

void MessagePanel::SendMessage(const std::string& message, const std::string& to) {
    const ChatSettings settings = Settings();
    if (!settings.Usable()) {
        eng::Log::Warning("MessagePanel: " + settings.problem);
        Notice(networkIssue, "network_issue");
        return;
    }
    if (eng::GameObject* go = loadingImage.Get()) go->SetActive(true);
    // The answer may come after the panel is destroyed, so the callback keeps a handle and tests
    // it before touching any member.
    eng::Handle<MessagePanel> self(this);
    ChatLink& link = ChatLink::Get();
    ++link.inFlight;
    link.Client().Post(settings.MethodUrl(urlChatPostMessage), {{"token", settings.token}, {"channel", to}, {"text", message}},
                       timeoutSeconds, [self](const eng::HttpResult& r) {
                           --ChatLink::Get().inFlight;
                           MessagePanel* p = self.Get();
                           if (!p) return;
                           if (eng::GameObject* go = p->loadingImage.Get()) go->SetActive(false);
                           if (!r.ok) {
                               p->Notice(p->networkIssue, "network_issue");
                               return;
                           }
                           // The service reports a refused post inside a successful answer; taking
                           // that for a delivery would tell the tester it arrived when it did not.
                           const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
                           if (j.is_object() && j.contains("ok") && j["ok"] == false) {
                               const std::string error = j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "";
                               // These three errors concern the channel, so the code is dropped.
                               // Other refusals show the network notice and keep the code, so the
                               // same report can be tried again.
                               if (error == "channel_not_found" || error == "not_in_channel" || error == "is_archived") p->CodeError();
                               else p->Notice(p->networkIssue, "network_issue");
                               return;
                           }
                           // Set only here, after the answer, so a failed attempt does not block a
                           // retry. It stays set until DataLoaded clears it.
                           p->isSent = true;
                           p->Notice(p->sent, "sent");
                       });
}

void InformationMessage::Start() {
    eng::Handle<InformationMessage> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (InformationMessage* m = self.Get()) m->UnPauseMessagePanel();
        });
}

// Uses unscaled time because the open editor sets the time scale to 0, which would stop a scaled
// timer. The deadline is renewed at each enabling: shown at 10 with seconds at 3, the notice hides
// at 13.
void InformationMessage::OnEnable() { hideAt = gameObject->GetWorld().GetEngine().time.unscaledTime + seconds; }

void InformationMessage::Update() {
    if (gameObject->GetWorld().GetEngine().time.unscaledTime >= hideAt) gameObject->SetActive(false);
}

void InformationMessage::UnPauseMessagePanel() { gameObject->SetActive(false); }

}  // namespace Tarvex::Analysis
