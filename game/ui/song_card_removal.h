// Taking a player's song out from its card in the song list, in two taps: a REMOVE button on
// the card of each song the list's SongRemoval can take out, which asks over the list
// ("Remove "NAME"?") with REMOVE and KEEP; only that REMOVE takes the song out. The question's
// REMOVE sits at the other side from the card's, so a second stray tap on the same spot keeps
// the song, and a tap beside the question does nothing. A refusal shows its sentence with OK.
// The question goes when the list is hidden.
// Does not: remove anything itself (the SongRemoval does), or touch the card's own button.
#pragma once

class MusicCard;

// Gives `card` its REMOVE button when its song list's removal takes the card's song out, and
// takes the button away (the card's name placed as the template has it) when it does not.
// Called whenever the card is bound or drawn afresh (MusicCard::SetCard).
void FitRemoveButton(MusicCard& card);
