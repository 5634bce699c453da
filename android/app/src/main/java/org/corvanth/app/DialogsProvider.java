package org.corvanth.app;

/**
 * Shows the engine's dialogs; {@link AndroidDialogs} uses the platform's own. Each answers once, from
 * any thread, through {@link NativeDialogs#answerButton}, {@link NativeDialogs#answerDate},
 * {@link NativeDialogs#answerTime} or {@link NativeDialogs#cancel}.
 */
public interface DialogsProvider {
  /** Up to three buttons; an empty label hides its button (the engine always gives one at least). */
  void showMessage(int id, String title, String message, String[] buttons);

  /** {@code month} is 1..12. */
  void pickDate(int id, int year, int month, int day);

  void pickTime(int id, int hour, int minute);
}
