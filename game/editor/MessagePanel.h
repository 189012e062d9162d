// The report to the team's chat: the tester types the channel code, the panel checks it with
// the service ("conversations.info") and shows the channel's name, then a send posts the
// member editor's changes ("chat.postMessage") as one form. Requests run on the HTTP client's
// worker, off the frame, each with a timeout; the game keeps running whatever the network does.
// Every outcome shows one of five notices and is traced as `chat_report` (`result`), never with
// the token or the message.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/editor/ChatSettings.h"
#include "game/editor/Menu.h"

namespace Tarvex::Analysis {

class InGameEditor;

// The chat requests of an engine: one client, pumped by the editor every frame it has work.
struct ChatLink {
    std::unique_ptr<eng::HttpClient> client;
    int inFlight = 0;
    static ChatLink& Get();
    eng::HttpClient& Client();
    void Pump();
};

class MessagePanel : public Menu {
    ENG_COMPONENT(MessagePanel, Menu)
public:
    static constexpr const char* urlChatPostMessage = "chat.postMessage";
    static constexpr const char* urlConversationInfo = "conversations.info";
    static constexpr const char* urlUsersInfo = "users.info";
    static constexpr double kTimeoutSeconds = 10;

    eng::Handle<eng::InputField> slackCode, freeMessage;
    eng::Handle<eng::GameObject> validCode, receiverPanel, sendButton, loadingImage;
    eng::Handle<eng::Text> receiverName;
    eng::Handle<eng::GameObject> sent, alreadySent, noModifications, networkIssue, wrongCode;
    bool isSent = false;
    double timeoutSeconds = kTimeoutSeconds;
    // The clock of the report's date (tests fix it); unset: the local time.
    std::function<std::tm()> clock;

    void Start() override;
    void OnEnable() override;
    void SendButton();
    void SetSlackCode();
    void ResetAccess();
    void NoDataFound();
    void CodeError();
    void WaitForData();
    void DataLoaded(const std::string& receiver);
    void UnPauseMenu();
    // The report of the member editor's current changes; empty when there are none.
    std::string BuildMessage();

    static void Reflect(eng::TypeBuilder<MessagePanel>& t) {
        t.Field("slackCode", &MessagePanel::slackCode)
            .Field("freeMessage", &MessagePanel::freeMessage)
            .Field("validCode", &MessagePanel::validCode)
            .Field("receiverPanel", &MessagePanel::receiverPanel)
            .Field("sendButton", &MessagePanel::sendButton)
            .Field("loadingImage", &MessagePanel::loadingImage)
            .Field("receiverName", &MessagePanel::receiverName)
            .Field("sent", &MessagePanel::sent)
            .Field("alreadySent", &MessagePanel::alreadySent)
            .Field("noModifications", &MessagePanel::noModifications)
            .Field("networkIssue", &MessagePanel::networkIssue)
            .Field("wrongCode", &MessagePanel::wrongCode)
            .Method("SendButton", &MessagePanel::SendButton)
            .Method("SetSlackCode", &MessagePanel::SetSlackCode);
    }

private:
    void Notice(eng::Handle<eng::GameObject>& notice, const char* result);
    void SendMessage(const std::string& message, const std::string& to);
    ChatSettings Settings() const;
    std::string checkedCode;
    int checkSerial = 0;  // a newer code check makes an older answer stale
};

// A notice of the message panel: shown when raised, it hides itself after a few seconds of real
// time or on a tap.
class InformationMessage : public eng::Component {
    ENG_COMPONENT(InformationMessage, eng::Component)
public:
    float seconds = 2.5f;
    eng::Handle<eng::Button> button;
    void OnEnable() override;
    void Update() override;
    void Start() override;
    void UnPauseMessagePanel();
    static void Reflect(eng::TypeBuilder<InformationMessage>& t) {
        t.Field("seconds", &InformationMessage::seconds).Field("button", &InformationMessage::button);
    }

private:
    double hideAt = 0;
};

}  // namespace Tarvex::Analysis
