package org.corvanth.app;

import java.util.ArrayList;
import java.util.List;

/**
 * Dialogs for the bridge's tests: records what is shown and answers at once from a thread of its own: a
 * message with its last shown button, a date one year on, a time it cancels.
 */
public final class ScriptedDialogsProvider implements DialogsProvider {
  private static final List<String> SHOWN = new ArrayList<>();

  public static String shown() {
    synchronized (SHOWN) {
      return String.join("\n", SHOWN);
    }
  }

  public static void install() { NativeDialogs.setProvider(new ScriptedDialogsProvider()); }

  private static void record(String what) {
    synchronized (SHOWN) {
      SHOWN.add(what);
    }
  }

  @Override public void showMessage(int id, String title, String message, String[] buttons) {
    record("message " + title + " / " + message + " [" + String.join("|", buttons) + "]");
    int last = 0;
    for (int i = 0; i < buttons.length; ++i) if (!buttons[i].isEmpty()) last = i;
    final int chosen = last;
    new Thread(() -> NativeDialogs.answerButton(id, chosen)).start();
  }

  @Override public void pickDate(int id, int year, int month, int day) {
    record("date " + year + "-" + month + "-" + day);
    new Thread(() -> NativeDialogs.answerDate(id, year + 1, month, day)).start();
  }

  @Override public void pickTime(int id, int hour, int minute) {
    record("time " + hour + ":" + minute);
    new Thread(() -> NativeDialogs.cancel(id)).start();
  }
}
