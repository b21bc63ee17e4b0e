/*
 * Keeps a list of coin mails in the key-value store and shows it in a popup with a scrolling list,
 * a detail pane and buttons to claim and delete. One list in memory serves the static store
 * functions, the popup and the rows; it is loaded on demand, and adding, claiming and deleting
 * write it back at once. A mail is known only by its position in that list, which is both the
 * popup's selection and a row's index. A tap on a row goes to the popup's selectMail, whose
 * refreshView redraws rows and pane from the list. Claiming and deleting also post a notice that
 * the rows observe.
 */
#include "scenes/LayerInbox.h"

#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Entry numbers stand in for strings: getEncString turns the layout's number into its path, and
// childByEntry finds a child by one.
constexpr int kLayoutEntry = 2181;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kCloseEntry = 213;
constexpr int kEmptyTextEntry = 2187;
constexpr int kMailPanelEntry = 2188;
constexpr int kNoteTextEntry = 2189;
constexpr int kHeaderTextEntry = 2190;
constexpr int kListEntry = 184;
constexpr int kDetailTextEntry = 233;
// Used twice: the popup looks for this child in its mail panel and each row looks for it in its
// own layout, so a new value affects both.
constexpr int kClaimedMarkEntry = 1390;
constexpr int kCoinTextEntry = 2194;
constexpr int kClaimedLabelEntry = 2195;
constexpr int kClaimEntry = 948;
constexpr int kDeleteEntry = 2197;
constexpr int kTitleEntry = 300;

// Frame ranges of the popup's timeline: opening plays 0 to 20, closing plays 80 to 100.
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

// Rows of the text table. This one fills the popup's title and also the title label in each list
// row.
constexpr int kTitleRow = 539;
constexpr int kHeaderRow = 540;
// The detail text is put together from this row, the mail's rank and the tail row, in that order.
constexpr int kDetailRow = 541;
constexpr int kDetailTailRow = 542;
constexpr int kNoteRow = 544;
constexpr int kClaimRow = 545;
constexpr int kClaimedRow = 546;
constexpr int kNoteLines = 2;
constexpr int kDetailLines = 4;

constexpr engine::Size kListInnerSize{225.0f, 419.0f};
constexpr float kListTopMargin = 10.0f;
constexpr float kRowX = 7.0f;
// Up to this many rows the list keeps its fixed inner height of 419; from the fourth on the height
// is computed from the row count.
constexpr int kRowsWithoutGrowth = 3;

// The row's nodes.
constexpr int kRowLayoutEntry = 2199;
constexpr int kRowButtonEntry = 74;
constexpr int kRowLabelEntry = 1670;
constexpr int kRowAgeLabelEntry = 271;
constexpr int kRowHighlightEntry = 2204;
constexpr int kRowRankEntry = 2205;
constexpr int kRowAgeEntry = 2206;
constexpr int kRowCoinEntry = 2207;
constexpr int kRowAgeLabelRow = 543;
constexpr int kRowAgeLabelLines = 2;
constexpr engine::Color3B kClaimedColor{131, 131, 131};
constexpr engine::Color3B kUnclaimedColor{195, 116, 54};

constexpr const char* kMailChanged = "mail_changed";
// Rank, coins, claimed flag and time, in this order. parseMails and formatMails must agree on both
// the number and the order, or stored mails become unreadable.
constexpr int kFieldsPerMail = 4;
constexpr int kSecondsPerDay = 86400;

std::vector<MailRecord> mailList;
// Only the initializer matters: it registers a reset that empties the list, after which the next
// ensureLoaded reads the store again.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] { mailList.clear(); });

engine::Text* textOf(engine::Node* node) {
    return node ? node->getChildByName<engine::Text>("Text") : nullptr;
}

void setShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

// A whole field of decimal digits with an optional "-", inside the int range.
bool parseField(std::string_view field, int& value) {
    const char* first = field.data();
    const char* last = first + field.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !field.empty();
}

// An empty list counts as not loaded. A player without mails therefore causes a fresh read of the
// store on each call, which costs time but gives the same result.
void ensureLoaded() {
    if (mailList.empty()) {
        LayerInbox::loadMails();
    }
}

// The child of a row's layout root at the place node has in pattern's, or null.
engine::Node* samePlace(const engine::Node& root, const engine::Node& pattern,
                        const engine::Node* node) {
    // The pattern's first child is taken as its layout root, so init must add the layout before
    // anything else. A pattern whose layout failed to load has no children and yields null.
    if (!node || pattern.getChildren().empty()) {
        return nullptr;
    }
    const auto& from = pattern.getChildren().front()->getChildren();
    const auto& to = root.getChildren();
    // Only direct children of the layout root are compared; a node nested deeper is not found. The
    // match is by position, so both rows must keep their children in the layout's order.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == node) {
            return to[i].get();
        }
    }
    return nullptr;
}

bool validIndex(int index) {
    return index >= 0 && index < static_cast<int>(mailList.size());
}

} // namespace

// --- the mail store ------------------------------------------------------------------------------

std::vector<MailRecord> LayerInbox::parseMails(const std::string& text) {
    // Example: "5*200*0*1000*7*300" gives one mail with rank 5, 200 coins, unclaimed, time 1000;
    // the two fields left over end the loop. An empty text yields a single empty field and so no
    // mail.
    std::vector<MailRecord> mails;
    // The fields between "*"s (empty ones too), four per mail; a last group short of four is
    // no mail. Read in place: a long list would otherwise copy every field.
    std::string_view rest = text;
    bool more = true;
    while (more) {
        std::string_view fields[kFieldsPerMail];
        int read = 0;
        while (read < kFieldsPerMail && more) {
            const std::size_t cut = rest.find('*');
            // Without a further "*" this is the last field: substr up to npos takes all that is
            // left, and more ends both loops.
            more = cut != std::string_view::npos;
            fields[read++] = rest.substr(0, cut);
            rest.remove_prefix(more ? cut + 1 : rest.size());
        }
        if (read < kFieldsPerMail) {
            break;
        }
        int values[kFieldsPerMail] = {};
        bool wellFormed = true;
        for (int i = 0; i < kFieldsPerMail; ++i) {
            wellFormed = wellFormed && parseField(fields[i], values[i]);
        }
        // Negative coins would spend the player's coins when claimed.
        if (!wellFormed || values[1] < 0) {
            // All four fields are already consumed, so skipping a bad mail leaves the next one
            // correctly aligned.
            continue;
        }
        // Any nonzero claimed field becomes 1, so the rest of the code can rely on 0 or 1.
        mails.push_back({values[0], values[1], values[2] != 0 ? 1 : 0, values[3]});
    }
    return mails;
}

std::string LayerInbox::formatMails(const std::vector<MailRecord>& mails) {
    std::vector<int> fields;
    fields.reserve(mails.size() * kFieldsPerMail);
    for (const MailRecord& mail : mails) {
        fields.insert(fields.end(), {mail.rank, mail.coins, mail.claimed, mail.time});
    }
    return joinConfigString(fields);
}

void LayerInbox::loadMails() {
    const std::string text = engine::KeyValueStore::instance().getString(kMailsKey, "");
    std::vector<MailRecord> mails = parseMails(text);
    // Writing the parsed mails out again and comparing finds any loss or change, such as a claimed
    // field of 2 that came back as 1. It has to run before the expiry below, or mails dropped for
    // age would be reported as malformed.
    if (formatMails(mails) != text && !text.empty()) {
        engine::Diagnostics::report("store", kMailsKey, "malformed mails skipped");
    }
    const std::int64_t now = nowSeconds();
    // Unclaimed mails never expire. The removal happens in memory only; the store loses the
    // expired mails at the next saveMails. The 64-bit now keeps the subtraction from overflowing
    // an int.
    std::erase_if(mails, [now](const MailRecord& mail) {
        return mail.claimed != 0 && now - mail.time > kClaimedLifetime;
    });
    mailList = std::move(mails);
}

void LayerInbox::saveMails() {
    engine::KeyValueStore::instance().setString(kMailsKey, formatMails(mailList));
}

void LayerInbox::addMail(int rank, int coins, int time) {
    // Loading first matters: saving a list that held only the new mail would overwrite the stored
    // ones.
    ensureLoaded();
    mailList.push_back({rank, coins, 0, time});
    saveMails();
}

void LayerInbox::deleteMail(int index) {
    ensureLoaded();
    if (!validIndex(index)) {
        return;
    }
    mailList.erase(mailList.begin() + index);
    saveMails();
    // Rows hear this before the popup has rebuilt them, so for a moment there is one row more than
    // there are mails. The last row's index is then out of range, which getMail answers with a
    // default record.
    engine::NotificationCenter::getInstance().post(kMailChanged);
}

int LayerInbox::countUnclaimedMails() {
    ensureLoaded();
    return static_cast<int>(std::count_if(mailList.begin(), mailList.end(),
                                          [](const MailRecord& m) { return m.claimed == 0; }));
}

int LayerInbox::getMailCount() {
    ensureLoaded();
    return static_cast<int>(mailList.size());
}

// Returns a copy, so changing the result does not change the list; claimSelected therefore works
// on the list's own element. An index out of range gives a default record.
MailRecord LayerInbox::getMail(int index) {
    ensureLoaded();
    return validIndex(index) ? mailList[static_cast<std::size_t>(index)] : MailRecord{};
}

// --- the popup -----------------------------------------------------------------------------------

std::shared_ptr<LayerInbox> LayerInbox::create() {
    auto popup = std::make_shared<LayerInbox>();
    popup->init();
    return popup;
}

void LayerInbox::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(kOpenStart, kOpenEnd);

    engine::Node* panel = childByEntry(root, kPanelEntry);
    engine::Node* close = childByEntry(panel, kCloseEntry);
    if (close) {
        close->setTag(kCloseTag);
        bindButton(close);
    }
    setTextById(textOf(childByEntry(panel, kTitleEntry)), kTitleRow);
    emptyText_ = childByEntry(panel, kEmptyTextEntry);
    mailPanel_ = childByEntry(panel, kMailPanelEntry);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(mailPanel_, kNoteTextEntry)),
                     kNoteRow, kNoteLines);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(mailPanel_, kHeaderTextEntry)),
                kHeaderRow);
    list_ = dynamic_cast<engine::ScrollView*>(childByEntry(mailPanel_, kListEntry));
    if (list_) {
        list_->setScrollBarWidth(0.0f);
    }
    detailText_ = dynamic_cast<engine::Text*>(childByEntry(mailPanel_, kDetailTextEntry));
    claimedMark_ = childByEntry(mailPanel_, kClaimedMarkEntry);
    // Kept as a plain node because the layout may supply a BitmapText or a Text; refreshView tries
    // both.
    coinText_ = childByEntry(mailPanel_, kCoinTextEntry);
    claimedLabel_ = childByEntry(mailPanel_, kClaimedLabelEntry);
    setTextById(textOf(claimedLabel_), kClaimedRow);
    claimButton_ = childByEntry(mailPanel_, kClaimEntry);
    if (claimButton_) {
        claimButton_->setTag(kClaimTag);
        bindButton(claimButton_);
        setTextById(textOf(claimButton_), kClaimRow);
    }
    deleteButton_ = childByEntry(mailPanel_, kDeleteEntry);
    if (deleteButton_) {
        deleteButton_->setTag(kDeleteTag);
        bindButton(deleteButton_);
    }
    // Reads the store again even if the list is already loaded, so claimed mails that have expired
    // since then are gone when the popup opens. Nothing is lost, as each change to the list was
    // saved when it was made.
    loadMails();
    refreshView();
}

void LayerInbox::selectMail(int index) {
    selected_ = index;
    refreshView();
}

// Each new row is refreshed as it is made, while its nodes are still in the cache.
void LayerInbox::rebuildRows(int count, std::int64_t now) {
    // rows_ holds plain pointers and the scroll view owns the rows, so the pointers must be
    // dropped right after the rows are removed.
    for (NodeInboxMail* row : rows_) {
        row->removeFromParent();
    }
    rows_.clear();
    if (!list_) {
        return;
    }
    engine::Size inner = kListInnerSize;
    const float step = NodeInboxMail::kRowHeight * NodeInboxMail::kRowScale;
    if (count > kRowsWithoutGrowth) {
        // Room for all rows plus the top margin. With four rows the height is 4 * step + 10 and
        // the last row sits at height - 3 * step - 10, which leaves exactly one step below its
        // position.
        inner.height = count * step + kListTopMargin;
    }
    list_->setInnerContainerSize(inner);
    for (int i = 0; i < count; ++i) {
        // The first row searches its nodes and fits its labels itself; each later one copies from
        // it, which makes long lists cheaper to build.
        auto row = NodeInboxMail::create(rows_.empty() ? nullptr : rows_.front());
        row->setScale(NodeInboxMail::kRowScale);
        row->setPosition({kRowX, inner.height - i * step - kListTopMargin});
        list_->addChild(row, 0);
        // Must come before the refresh, which reads the row's mail through the index set here.
        row->setOwner(this, i);
        row->refreshView(i == selected_, now);
        rows_.push_back(row.get());
    }
}

void LayerInbox::refreshView() {
    const int count = getMailCount();
    setShown(emptyText_, count == 0);
    setShown(mailPanel_, count != 0);
    // Read once and handed to the rows, so their ages are all measured from the same moment.
    const std::int64_t now = nowSeconds();
    if (count == 0) {
        rebuildRows(0, now);
        return;
    }
    // Comparing counts is enough, since rows store no mail data: each reads its mail by index, so
    // a plain refresh also shows changed contents.
    if (static_cast<int>(rows_.size()) != count) {
        rebuildRows(count, now);
    } else {
        for (NodeInboxMail* row : rows_) {
            row->refreshView(row->getIndex() == selected_, now);
        }
    }
    const MailRecord mail = getMail(selected_);
    const std::string ordinal = getLanguageIndex() == 0 ? "th " : " ";
    setTextLines(detailText_,
                 getStringById(kDetailRow) + std::to_string(mail.rank) + ordinal +
                     getStringById(kDetailTailRow),
                 kDetailLines);
    if (auto* bitmap = dynamic_cast<engine::BitmapText*>(coinText_)) {
        bitmap->setString(CsvTextTable::formatThousands(mail.coins));
    } else if (auto* text = dynamic_cast<engine::Text*>(coinText_)) {
        text->setString(CsvTextTable::formatThousands(mail.coins));
    }
    const bool claimed = mail.claimed != 0;
    setShown(claimedMark_, claimed);
    setShown(claimedLabel_, claimed);
    // Delete and claim exclude each other: a mail can be deleted here only after its coins were
    // taken.
    setShown(deleteButton_, claimed);
    setShown(claimButton_, !claimed);
}

void LayerInbox::claimSelected() {
    ensureLoaded();
    // Checking the flag here keeps a second tap from paying the same mail again, whatever the
    // button's visibility.
    if (!validIndex(selected_) || mailList[static_cast<std::size_t>(selected_)].claimed != 0) {
        return;
    }
    // A reference into the list, valid only while nothing adds, erases or reloads mails; saveMails
    // merely reads the list.
    MailRecord& mail = mailList[static_cast<std::size_t>(selected_)];
    const engine::Vec2 from =
        coinText_ ? coinText_->convertToWorldSpace({50.0f, 50.0f}) : engine::Vec2{};
    const engine::Vec2 to = ItemCoins::homeFlyTarget();
    // The claim and the coins about to fly are stored together, so the mail is paid once.
    engine::KeyValueStore::instance().batch([&] {
        // Set before saving, because saveMails writes the list as it stands at that moment.
        mail.claimed = 1;
        saveMails();
        ItemCoins::flyCoins(engine::Director::getInstance().getRunningScene(), from, to,
                            mail.coins);
    });
    refreshView();
    engine::NotificationCenter::getInstance().post(kMailChanged);
}

void LayerInbox::deleteSelected() {
    deleteMail(selected_);
    const int count = getMailCount();
    // The index stays put, so deleting from the middle selects the mail that moved up. With three
    // mails and the last one selected, 2 becomes 1. Deleting the only mail leaves -1, and
    // refreshView returns for an empty list before using it.
    if (selected_ >= count) {
        selected_ = count - 1;
    }
    refreshView();
}

void LayerInbox::onButtonTouch(engine::Widget* button, engine::TouchEventType touch) {
    if (touch != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kClaimTag:
        playSound(kClickSound);
        claimSelected();
        return;
    case kDeleteTag:
        playSound(kClickSound);
        deleteSelected();
        return;
    case kCloseTag:
        closePopup(kCloseStart, kCloseEnd);
        return;
    default:
        return;
    }
}

// --- one row -------------------------------------------------------------------------------------

std::shared_ptr<NodeInboxMail> NodeInboxMail::create() {
    return create(nullptr);
}

std::shared_ptr<NodeInboxMail> NodeInboxMail::create(const NodeInboxMail* pattern) {
    auto row = std::make_shared<NodeInboxMail>();
    row->init(pattern);
    return row;
}

// The observer's callback holds a plain this, so it must be removed before the row is gone.
NodeInboxMail::~NodeInboxMail() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void NodeInboxMail::init(const NodeInboxMail* pattern) {
    const std::string path = getEncString(kRowLayoutEntry);
    std::shared_ptr<engine::Node> root = engine::loadLayout(path);
    if (!root) {
        // Without a layout the row stays empty and its node pointers stay unset; refreshView
        // checks for null before using them.
        return;
    }
    addChild(root);
    timeline_ = engine::loadTimeline(path);
    if (timeline_) {
        root->runAction(timeline_);
        timeline_->gotoFrameAndPause(0);
    }
    // One layout builds every row, so a later row finds its nodes where the pattern has its own.
    const auto find = [&](int entry, auto member) {
        return pattern ? samePlace(*root, *pattern, pattern->*member)
                       : childByEntry(root.get(), entry);
    };
    highlight_ = find(kRowHighlightEntry, &NodeInboxMail::highlight_);
    rankText_ = dynamic_cast<engine::Text*>(find(kRowRankEntry, &NodeInboxMail::rankText_));
    ageText_ = dynamic_cast<engine::Text*>(find(kRowAgeEntry, &NodeInboxMail::ageText_));
    coinText_ = dynamic_cast<engine::Text*>(find(kRowCoinEntry, &NodeInboxMail::coinText_));
    claimedMark_ = find(kClaimedMarkEntry, &NodeInboxMail::claimedMark_);
    titleLabel_ = dynamic_cast<engine::Text*>(find(kRowLabelEntry, &NodeInboxMail::titleLabel_));
    ageLabel_ = dynamic_cast<engine::Text*>(find(kRowAgeLabelEntry, &NodeInboxMail::ageLabel_));
    button_ = dynamic_cast<engine::Widget*>(find(kRowButtonEntry, &NodeInboxMail::button_));
    if (pattern) {
        takeFixedLabels(*pattern);
    } else {
        setTextById(titleLabel_, kTitleRow);
        setTextByIdLines(ageLabel_, kRowAgeLabelRow, kRowAgeLabelLines);
    }
    if (button_) {
        button_->addTouchEventListener(
            [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    }
    engine::NotificationCenter::getInstance().addObserver(this, kMailChanged,
                                                          [this] { onRefreshNotice(); });
}

// Every row fits the same label texts into the same boxes, so a later row takes the first row's
// fit (text, font and scale) instead of fitting again.
void NodeInboxMail::takeFixedLabels(const NodeInboxMail& pattern) {
    const std::pair<engine::Text*, const engine::Text*> labels[] = {
        {titleLabel_, pattern.titleLabel_}, {ageLabel_, pattern.ageLabel_}};
    for (const auto& [label, fitted] : labels) {
        if (label && fitted) {
            label->setString(fitted->getString());
            label->setFontName(fitted->getFontName());
            label->setScale(fitted->getScaleX(), fitted->getScaleY());
        }
    }
}

// The owner refreshes the row once it is placed.
void NodeInboxMail::setOwner(LayerInbox* owner, int index) {
    owner_ = owner;
    index_ = index;
}

void NodeInboxMail::refreshView(bool selected) {
    refreshView(selected, nowSeconds());
}

void NodeInboxMail::refreshView(bool selected, std::int64_t now) {
    setShown(highlight_, selected);
    const MailRecord mail = LayerInbox::getMail(index_);
    const bool claimed = mail.claimed != 0;
    // Whole days, rounded toward zero: 86399 seconds show as "0D" and 90000 as "1D".
    const std::int64_t days = (now - mail.time) / kSecondsPerDay;
    if (rankText_) {
        rankText_->setString(std::to_string(mail.rank));
    }
    if (ageText_) {
        ageText_->setString(std::to_string(days) + "D");
    }
    if (coinText_) {
        coinText_->setString(CsvTextTable::formatThousands(mail.coins));
    }
    for (engine::Text* text : {rankText_, ageText_, coinText_}) {
        if (text) {
            text->setColor(claimed ? kClaimedColor : kUnclaimedColor);
        }
    }
    setShown(claimedMark_, claimed);
    if (timeline_) {
        // Frame 1 is the claimed look and frame 0 the unclaimed one; the timeline never plays, it
        // only jumps between them.
        timeline_->gotoFrameAndPause(claimed ? 1 : 0);
    }
}

void NodeInboxMail::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Runs for each touch type, before the filter below, so that the look can follow the press and
    // not just its end.
    applyButtonPressLook(button, type);
    // A row can be tapped before setOwner or while the popup is closing; both are ignored.
    if (type != engine::TouchEventType::Ended || !owner_ || owner_->isClosing()) {
        return;
    }
    playSound(PopupBase::kClickSound);
    owner_->selectMail(index_);
}

void NodeInboxMail::onRefreshNotice() {
    refreshView(false);
}
