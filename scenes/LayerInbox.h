#pragma once

// The reward mails the tournament sends (a static store under "inbox_mails") and the popup that
// lists them, claims a mail's coins and deletes claimed mails; NodeInboxMail is one row.

#include "foundation/PopupBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MailRecord {
    int rank = 0;
    int coins = 0;
    int claimed = 0;
    int time = 0; // nowSeconds of the tournament's end
    bool operator==(const MailRecord&) const = default;
};

class NodeInboxMail;

class LayerInbox : public PopupBase {
public:
    static constexpr const char* kMailsKey = "inbox_mails";
    static constexpr const char* kNodeName = "LayerInbox";
    /// Claimed mails older than this (31 days) are dropped when the list is loaded.
    static constexpr int kClaimedLifetime = 2678399;
    static constexpr int kCloseTag = 0;
    static constexpr int kClaimTag = 1;
    static constexpr int kDeleteTag = 2;

    // --- the mail store (every accessor loads the list first while it is empty) ---
    static void loadMails();
    static void saveMails();
    static void addMail(int rank, int coins, int time);
    static void deleteMail(int index);
    static int countUnclaimedMails();
    static int getMailCount();
    /// The record, or all zeros outside the list.
    static MailRecord getMail(int index);
    /// The mails read from a stored text; a group of four fields that is not four decimal
    /// integers (or has negative coins) is skipped, the others are kept.
    static std::vector<MailRecord> parseMails(const std::string& text);
    static std::string formatMails(const std::vector<MailRecord>& mails);

    static std::shared_ptr<LayerInbox> create();

    void selectMail(int index);
    int getSelected() const { return selected_; }
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    const std::vector<NodeInboxMail*>& getRows() const { return rows_; }
    engine::Node* getEmptyText() const { return emptyText_; }
    engine::Node* getMailPanel() const { return mailPanel_; }
    engine::Node* getClaimButton() const { return claimButton_; }
    engine::Node* getDeleteButton() const { return deleteButton_; }
    engine::Text* getDetailText() const { return detailText_; }
    engine::Node* getCoinText() const { return coinText_; }

private:
    void init();
    void rebuildRows(int count, std::int64_t now);
    void claimSelected();
    void deleteSelected();

    int selected_ = 0;
    std::vector<NodeInboxMail*> rows_;
    engine::Node* emptyText_ = nullptr;
    engine::Node* mailPanel_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Text* detailText_ = nullptr;
    engine::Node* claimedMark_ = nullptr;
    engine::Node* coinText_ = nullptr;
    engine::Node* claimedLabel_ = nullptr;
    engine::Node* claimButton_ = nullptr;
    engine::Node* deleteButton_ = nullptr;
};

class NodeInboxMail : public engine::Node {
public:
    static constexpr float kRowHeight = 110.0f;
    static constexpr float kRowScale = 0.83f;

    static std::shared_ptr<NodeInboxMail> create();
    /// A row like create() gives, with the fixed labels taken from pattern, a row of the same
    /// list already made (null: fitted here).
    static std::shared_ptr<NodeInboxMail> create(const NodeInboxMail* pattern);
    ~NodeInboxMail() override;

    void setOwner(LayerInbox* owner, int index);
    void refreshView(bool selected);
    /// refreshView with the time the mail's age is counted to.
    void refreshView(bool selected, std::int64_t now);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    void onRefreshNotice();

    int getIndex() const { return index_; }
    engine::Node* getHighlight() const { return highlight_; }
    engine::Node* getClaimedMark() const { return claimedMark_; }
    engine::Text* getAgeText() const { return ageText_; }
    engine::Text* getRankText() const { return rankText_; }

private:
    void init(const NodeInboxMail* pattern);
    void takeFixedLabels(const NodeInboxMail& pattern);

    LayerInbox* owner_ = nullptr;
    int index_ = 0;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* highlight_ = nullptr;
    engine::Text* rankText_ = nullptr;
    engine::Text* ageText_ = nullptr;
    engine::Text* coinText_ = nullptr;
    engine::Node* claimedMark_ = nullptr;
    engine::Text* titleLabel_ = nullptr;
    engine::Text* ageLabel_ = nullptr;
    engine::Widget* button_ = nullptr;
};
