/*
 * Supplies the fixed list of lock-screen question texts. The list is one function-local static,
 * built on the first call and handed out by reference after that. Callers only read it and pick an
 * entry. Nothing here chooses, shuffles or changes the list, and entries keep the order written
 * below.
 */
#include "signin/motivationalmessages.h"

using namespace Qt::StringLiterals;

// Returns a const reference, so every call gets the same list without copying the strings. The
// reference stays valid for the whole run of the program because the list is a static local. The
// language guarantees that its initialisation runs once, even when two threads make the first call
// together. The list holds 35 entries and is never empty, so any index in [0, size) gives a text.
const QStringList &motivationalMessages()
{
    // Emoji are whole sequences (joiners and variation selectors included).
    static const QStringList messages = {
        u"✨ Time to shine brighter than your computer screen! Ready to dazzle today? ✨"_s,
        u"☕ Your coffee called and said it misses you! It's ready to fuel your awesome day! ☕"_s,
        u"🚀 Prepare for liftoff! Your productivity is about to skyrocket! 🚀"_s,
        u"🎯 Goals don't achieve themselves! Let's crush it today! 🏆"_s,
        u"🦸 Every superhero needs a login screen. Cape up and save the day! 🦸‍♀️"_s,
        u"🌈 You're about to make someone's day better just by logging in! Ready for some magic? ✨"_s,
        u"🐢 Remember: Slow progress is still progress! Let's take one task at a time today! 🌱"_s,
        u"🎉 Congratulations! You've won the 'Most Awesome Employee' award today! (Yes, just for logging in) 🏅"_s,
        u"🔋 Your amazing energy is needed! The office vibes are at 50% without you! ⚡"_s,
        u"🌞 Good morning, sunshine! The world is 100% better with you in it! Ready to brighten it more? ✨"_s,
        u"🤓 Your keyboard has been practicing its typing skills, waiting for your brilliant ideas! 💻"_s,
        u"🐼 Be like a panda: Stay calm, eat snacks, and be awesome at what you do! 🎋"_s,
        u"🌟 Stars can't shine without darkness. You're about to light up everyone's day! ✨"_s,
        u"🦊 Be clever like a fox and kind like a puppy today! Your team needs your magic! 🐶"_s,
        u"🧠 Warning: Your brilliance might blind your colleagues today! Should we proceed? 🕶️"_s,
        u"🧙‍♂️ You shall not pass... without spreading some awesomeness today! 🔮"_s,
        u"🦄 Unicorns are real, and so is your potential to make today amazing! 🌈"_s,
        u"🏃‍♀️ Your to-do list called and it's terrified you're about to demolish it! 💪"_s,
        u"🦥 Even sloths would be impressed by how efficiently you work! Ready to show them? 🌴"_s,
        u"🍩 Working is better with donuts! (This is not a guarantee there are donuts, but you can hope!) 🍩"_s,
        u"🤖 System alert: A ridiculously talented human is attempting to log in! Should we allow it? 🚨"_s,
        u"🦩 Stand tall and be fabulous like a flamingo in a flock of pigeons today! 💅"_s,
        u"🎭 Time to put on your 'I'm totally thrilled to be working' face! Ready for your Oscar performance? 🏆"_s,
        u"🧸 Your desk chair misses you! It's been feeling beary lonely without you! 🪑"_s,
        u"🍕 If productivity was a pizza, you'd be extra cheese with all the toppings! 🔥"_s,
        u"👾 Game on! Level: Work Day. Boss fight: Your inbox. Special power: Coffee! ☕"_s,
        u"🌮 Taco 'bout an amazing day ahead! Let's roll into it! 🌯"_s,
        u"🦖 Your procrastination doesn't stand a chance against you today! You're dino-mite! 💥"_s,
        u"🎪 Step right up to the greatest workday show on earth! Starring: YOU! 🎭"_s,
        u"🧁 You're the sprinkles on the cupcake of this company! Sweet enough to log in? 🍬"_s,
        u"🐿️ Time to gather those tasks like a squirrel gathers nuts! Winter workplace survival! 🌰"_s,
        u"🏄‍♀️ Surf's up! Ride those work waves like a pro today! 🌊"_s,
        u"🐒 Time to show everyone that you're not just monkeying around at work! 🍌"_s,
        u"🧪 Warning: Your brilliant ideas may cause spontaneous happiness explosions around the office! 💥"_s,
        u"🦁 The office jungle awaits its king/queen! Ready to ROAR through your tasks? 👑"_s,
    };
    // Each u"..."_s literal becomes a QString over UTF-16 data fixed at compile time, so building
    // the list converts no text at run time.
    return messages;
}
