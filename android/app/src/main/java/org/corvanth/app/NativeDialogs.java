package org.corvanth.app;

/** The engine's dialog calls (static methods called from C++) and the answers back to it. */
public final class NativeDialogs {
  private static volatile DialogsProvider provider;

  private NativeDialogs() {}

  public static void setProvider(DialogsProvider installed) { provider = installed; }

  // Called by the engine. Without a provider the dialog is answered as cancelled.
  static void showMessage(int id, String title, String message, String b0, String b1, String b2) {
    DialogsProvider p = provider;
    if (p == null) cancel(id); else p.showMessage(id, title, message, new String[] {b0, b1, b2});
  }
  static void pickDate(int id, int year, int month, int day) {
    DialogsProvider p = provider;
    if (p == null) cancel(id); else p.pickDate(id, year, month, day);
  }
  static void pickTime(int id, int hour, int minute) {
    DialogsProvider p = provider;
    if (p == null) cancel(id); else p.pickTime(id, hour, minute);
  }

  // The answers.
  public static void answerButton(int id, int button) { onAnswer(id, button, 0, 0, false); }
  public static void answerDate(int id, int year, int month, int day) { onAnswer(id, year, month, day, false); }
  public static void answerTime(int id, int hour, int minute) { onAnswer(id, hour, minute, 0, false); }
  public static void cancel(int id) { onAnswer(id, 0, 0, 0, true); }

  private static native void onAnswer(int id, int a, int b, int c, boolean cancelled);
}
